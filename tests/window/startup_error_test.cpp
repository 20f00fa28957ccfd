// Where the game cannot have its window, it says in one line what is
// missing and what to do, and ends with status 1: no core dump, no X error
// report, nothing on the console. Started from a terminal, it ends at once;
// from a menu (no terminal on any stream), where the display opens but
// OpenGL does not, the line is also on the screen, in a window drawn with
// the server's own font, until the player closes it or 10 s have passed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "core_font_text.h"
#include "harness.h"

namespace {

using Clock = std::chrono::steady_clock;

// The message window's title and font, as the game has them.
const char MESSAGE_TITLE[] = "Ziegbar startet nicht";
const char MESSAGE_FONT[] = "fixed";
// How long the message window stays when nobody closes it.
constexpr std::chrono::seconds SHOWN_FOR(10);
// A screen narrower than the longest message's line in that font.
constexpr int NARROW_WIDTH = 320, NARROW_HEIGHT = 240;

bool exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

// A display number no server on this machine holds.
std::string unusedDisplay() {
  for (int number = 500;; ++number) {
    const std::string n = std::to_string(number);
    if (!exists("/tmp/.X" + n + "-lock") && !exists("/tmp/.X11-unix/X" + n)) return ":" + n;
  }
}

enum class Server { Absent, Unused, WithoutGlx, Plain };

struct StartupCase {
  const char *name;
  Server server;
  std::vector<std::pair<std::string, std::string>> environment;
  const char *message;  // the whole line, "%s" for the display's name
};

const char NO_SESSION[] =
    "Ziegbar braucht eine grafische Sitzung (DISPLAY ist nicht gesetzt): bitte das Spiel dort starten.";
const char NO_XWAYLAND[] =
    "Ziegbar laeuft ueber Xwayland, und Xwayland fehlt in dieser Wayland-Sitzung: bitte das Paket xwayland "
    "installieren.";

// Where no display opens: the message can only go to standard error.
const StartupCase NO_DISPLAY[] = {
    {"NoDisplay", Server::Absent, {}, NO_SESSION},
    {"EmptyDisplay", Server::Absent, {{"DISPLAY", ""}}, NO_SESSION},
    {"WaylandWithoutXwayland", Server::Absent, {{"WAYLAND_DISPLAY", "wayland-0"}}, NO_XWAYLAND},
    {"WaylandWithEmptyDisplay",
     Server::Absent,
     {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}},
     NO_XWAYLAND},
    {"DisplayThatDoesNotOpen",
     Server::Unused,
     {},
     "Ziegbar kann die Anzeige %s nicht oeffnen: bitte das Spiel in einer laufenden grafischen Sitzung "
     "starten."},
};

// Where it opens and OpenGL does not.
const StartupCase NO_OPENGL[] = {
    {"NoGlx",
     Server::WithoutGlx,
     {},
     "Die Anzeige %s kann kein OpenGL (GLX fehlt): bitte das Spiel in einer grafischen Sitzung mit OpenGL "
     "starten."},
    // The server refuses the indirect context the library then asks for:
    // without indirect GLX, the X server's default.
    {"NoContext",
     Server::Plain,
     {{"LIBGL_ALWAYS_INDIRECT", "1"}},
     "Ziegbar bekommt auf der Anzeige %s kein OpenGL zum Zeichnen: bitte die OpenGL-Treiber (Mesa) pruefen."},
};

void PrintTo(const StartupCase &c, std::ostream *out) { *out << c.name; }

std::unique_ptr<Xvfb> serverFor(Server server) {
  if (server == Server::WithoutGlx)
    return std::make_unique<Xvfb>(NARROW_WIDTH, NARROW_HEIGHT, 24, PATIENCE,
                                  std::vector<std::string>{"-extension", "GLX"});
  if (server == Server::Plain) return std::make_unique<Xvfb>(NARROW_WIDTH, NARROW_HEIGHT);
  return nullptr;
}

std::string withDisplay(const std::string &message, const std::string &display) {
  const std::size_t at = message.find("%s");
  return at == std::string::npos ? message : message.substr(0, at) + display + message.substr(at + 2);
}

enum class Launch { FromATerminal, FromTheMenu };

// The case's game: on its pseudo-terminal, or with none of its streams a
// terminal, as a desktop's menu starts it: standard input from nowhere,
// output and error to pipes. A Wayland session of the player's does not
// count unless the case sets one.
GameOptions optionsFor(const StartupCase &c, const Xvfb *server, Launch launch) {
  GameOptions options;
  options.binary = builtGame();
  options.display = server ? server->display() : c.server == Server::Unused ? unusedDisplay() : "";
  options.environment = {{"WAYLAND_DISPLAY", ""}};
  options.environment.insert(options.environment.end(), c.environment.begin(), c.environment.end());
  options.stderrOnConsole = false;
  if (launch == Launch::FromTheMenu) {
    options.input = Stream::Closed;
    options.output = Stream::Pipe;
  }
  return options;
}

// A game that held its message for the while would be there that long.
void expectGoneAtOnceWithItsLine(GameProcess &game, const std::string &line, Clock::time_point started) {
  const auto status = game.waitForExit(
      std::chrono::duration_cast<std::chrono::milliseconds>(started + SHOWN_FOR - Clock::now()));
  ASSERT_TRUE(status) << "still running " << SHOWN_FOR.count() << " s after its start";
  EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
  EXPECT_EQ(game.errors(), line + "\n");
  EXPECT_EQ(game.console(), "");
}

class StartupError : public testing::TestWithParam<StartupCase> {};

TEST_P(StartupError, FromATerminalOneLineAndStatusOneAtOnce) {
  const StartupCase &c = GetParam();
  const auto server = serverFor(c.server);
  const GameOptions options = optionsFor(c, server.get(), Launch::FromATerminal);
  const auto started = Clock::now();
  GameProcess game(options);
  expectGoneAtOnceWithItsLine(game, withDisplay(c.message, options.display), started);
}

INSTANTIATE_TEST_SUITE_P(NoDisplay, StartupError, testing::ValuesIn(NO_DISPLAY),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(NoOpenGl, StartupError, testing::ValuesIn(NO_OPENGL),
                         [](const auto &info) { return std::string(info.param.name); });

class StartupErrorFromTheMenuWithoutADisplay : public testing::TestWithParam<StartupCase> {};

TEST_P(StartupErrorFromTheMenuWithoutADisplay, OneLineOnStandardErrorAndStatusOneAtOnce) {
  const StartupCase &c = GetParam();
  const GameOptions options = optionsFor(c, nullptr, Launch::FromTheMenu);
  const auto started = Clock::now();
  GameProcess game(options);
  expectGoneAtOnceWithItsLine(game, withDisplay(c.message, options.display), started);
}

INSTANTIATE_TEST_SUITE_P(Causes, StartupErrorFromTheMenuWithoutADisplay, testing::ValuesIn(NO_DISPLAY),
                         [](const auto &info) { return std::string(info.param.name); });

// The game from the menu on the case's server, its message window, and
// the words of the message as that window shows them.
class StartupErrorOnScreen : public testing::TestWithParam<StartupCase> {
 protected:
  StartupErrorOnScreen()
      : server_(serverFor(GetParam().server)),
        client_(server_->display()),
        options_(optionsFor(GetParam(), server_.get(), Launch::FromTheMenu)),
        started_(Clock::now()),
        game_(options_),
        line_(withDisplay(GetParam().message, options_.display)) {}

  // The window's text read back until it holds the whole line, else the
  // lines it showed last.
  std::vector<std::string> shownLines(const WindowPlace &window) {
    const CoreFontText font(client_.display(), MESSAGE_FONT);
    std::vector<std::string> lines;
    waitUntil([&] {
      lines = font.linesOf(line_, client_.capture(window));
      return joined(lines) == line_;
    });
    return lines;
  }

  static std::string joined(const std::vector<std::string> &lines) {
    std::string all;
    for (const std::string &line : lines) all += (all.empty() ? "" : " ") + line;
    return all;
  }

  std::unique_ptr<Xvfb> server_;
  XClient client_;
  GameOptions options_;
  Clock::time_point started_;
  GameProcess game_;
  std::string line_;
};

// Every word in the font the game draws with, in lines that fit the
// window, on a screen too narrow for the message in one line.
TEST_P(StartupErrorOnScreen, ShowsTheLineInAWindowThatGoesAtOnceWhenClosed) {
  const WindowPlace window = client_.waitForWindow(MESSAGE_TITLE);
  ASSERT_GT(CoreFontText(client_.display(), MESSAGE_FONT).width(line_), NARROW_WIDTH);
  const std::vector<std::string> lines = shownLines(window);
  EXPECT_EQ(joined(lines), line_) << lines.size() << " lines read";
  EXPECT_GT(lines.size(), 1U);
  EXPECT_TRUE(window.x >= 0 && window.y >= 0 && window.x + window.width <= NARROW_WIDTH &&
              window.y + window.height <= NARROW_HEIGHT)
      << window.width << "x" << window.height << "+" << window.x << "+" << window.y;
  ASSERT_TRUE(client_.offersClose(window));

  client_.requestClose(window);
  const auto status = game_.waitForExit(
      std::chrono::duration_cast<std::chrono::milliseconds>(started_ + SHOWN_FOR - Clock::now()));
  ASSERT_TRUE(status) << "the window stayed after it was closed";
  EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
  EXPECT_EQ(game_.errors(), line_ + "\n");
  EXPECT_EQ(game_.console(), "");
}

// The while runs from no earlier than the start, and a window that is
// never closed still goes.
TEST_P(StartupErrorOnScreen, UnclosedStaysTenSecondsThenStatusOne) {
  client_.waitForWindow(MESSAGE_TITLE);
  const auto status = game_.waitForExit(SHOWN_FOR + PATIENCE);
  const auto gone = Clock::now();
  ASSERT_TRUE(status) << "still there " << (SHOWN_FOR + PATIENCE).count() << " ms after it was seen";
  EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
  EXPECT_GE(gone - started_, SHOWN_FOR) << "gone before its time";
  EXPECT_EQ(game_.errors(), line_ + "\n");
}

INSTANTIATE_TEST_SUITE_P(Causes, StartupErrorOnScreen, testing::ValuesIn(NO_OPENGL),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
