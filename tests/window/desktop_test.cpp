// The game on real desktops, as a player starts it: from a menu entry's
// terminal (the terminal runs the game itself), from a shell in a terminal,
// and on desktops that do not say beforehand how large a frame they draw.

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "console_messages.h"
#include "game_view.h"
#include "harness.h"
#include "weston.h"

namespace {

const char TERMINAL_TITLE[] = "Ziegbar-Konsole";
// What the console shows beside the window: the greeting's lines.
const char *const GREETING_LINES[] = {"Viel Spass mit Ziegbar", "Zum Starten LEERTASTE druecken"};
// The console's text, as the game sizes the terminal made for it; xterm's own size.
constexpr Cells CONSOLE_CELLS{40, 8};
constexpr Cells XTERM_CELLS{80, 24};

// The terminal's log: every byte that reached its screen.
class TerminalLog {
 public:
  TerminalLog() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ziegbar-terminal-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("no terminal log");
    close(fd);
    path_ = pattern;
  }
  ~TerminalLog() { std::filesystem::remove(path_); }
  TerminalLog(const TerminalLog &) = delete;
  TerminalLog &operator=(const TerminalLog &) = delete;

  const std::string &path() const { return path_; }
  std::string text() const {
    std::ifstream in(path_);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  bool shows(const char *text) const { return this->text().find(text) != std::string::npos; }

 private:
  std::string path_;
};

// xterm, logging to `log`, running `command`.
std::vector<std::string> xterm(const TerminalLog &log, std::vector<std::string> command) {
  std::vector<std::string> words = {"xterm", "-title", TERMINAL_TITLE, "-l", "-lf", log.path(), "-e"};
  words.insert(words.end(), command.begin(), command.end());
  return words;
}

GameOptions inTerminal(const TerminalLog &log, const std::string &display, std::vector<std::string> command) {
  GameOptions options;
  options.display = display;
  options.prefix = xterm(log, std::move(command));
  options.binary = builtGame();
  return options;
}

std::string describe(const Rect &r) {
  return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
         std::to_string(r.y);
}

struct DesktopCase {
  const char *name;
  Desktop desktop;
  int width, height;
};

void PrintTo(const DesktopCase &c, std::ostream *out) { *out << c.name; }

// A menu entry's terminal at 1920 x 1080 and on a laptop with a panel.
const DesktopCase MENU_TERMINALS[] = {
    {"Openbox1920x1080", Desktop::Openbox, 1920, 1080},
    {"XfwmWithPanel1366x768", Desktop::XfwmWithPanel, 1366, 768},
};

class TerminalMadeForTheGame : public testing::TestWithParam<DesktopCase> {};

TEST_P(TerminalMadeForTheGame, LiesBesideTheWindowSizedToTheConsoleShowingTheGreeting) {
  const DesktopCase &c = GetParam();
  Xvfb server(c.width, c.height);
  XClient client(server.display());
  DesktopSession desktop(c.desktop, server.display());
  TerminalLog log;
  GameProcess game(inTerminal(log, server.display(), {}));
  Display *x = client.display();
  const Window window = client.waitForWindow(WINDOW_TITLE).id;
  const Window terminal = client.waitForWindow(TERMINAL_TITLE).id;

  const bool apart = waitUntil([&] { return !overlap(outerRect(x, window), outerRect(x, terminal)); });
  const Rect free = workArea(x), frame = outerRect(x, window), console = outerRect(x, terminal);
  EXPECT_TRUE(apart) << "game " << describe(frame) << ", terminal " << describe(console);
  EXPECT_TRUE(inside(frame, free)) << describe(frame) << " in " << describe(free);
  EXPECT_TRUE(inside(console, free)) << describe(console) << " in " << describe(free);
  const Cells cells = cellsOf(x, terminal);
  EXPECT_EQ(cells.columns, CONSOLE_CELLS.columns);
  EXPECT_EQ(cells.rows, CONSOLE_CELLS.rows);
  for (const char *line : GREETING_LINES) EXPECT_TRUE(waitUntil([&] { return log.shows(line); })) << line;
}

INSTANTIATE_TEST_SUITE_P(Desktops, TerminalMadeForTheGame, testing::ValuesIn(MENU_TERMINALS),
                         [](const auto &info) { return std::string(info.param.name); });

// A shell between the terminal and the game: the player's own terminal,
// which stays as it was.
TEST(TerminalStartedByThePlayer, StaysWhereAndAsItWas) {
  Xvfb server(1920, 1080);
  XClient client(server.display());
  DesktopSession desktop(Desktop::Openbox, server.display());
  TerminalLog log;
  GameProcess game(inTerminal(log, server.display(), {"sh", "-c", "\"$0\"; true"}));
  Display *x = client.display();
  const Window terminal = client.waitForWindow(TERMINAL_TITLE).id;
  const Rect before = outerRect(x, terminal);
  client.waitForWindow(WINDOW_TITLE);
  ASSERT_TRUE(waitUntil([&] { return log.shows(GREETING_LINES[1]); }));
  // The game asks anything of the window manager before its greeting.
  ASSERT_TRUE(windowManagerCaughtUp(x));

  const Rect after = outerRect(x, terminal);
  EXPECT_EQ(describe(after), describe(before));
  const Cells cells = cellsOf(x, terminal);
  EXPECT_EQ(cells.columns, XTERM_CELLS.columns);
  EXPECT_EQ(cells.rows, XTERM_CELLS.rows);
}

// The paddle's rows as the screen shows them, where the field's bottom
// left corner lies at `fieldBottomLeft`: the paddle waits there.
std::optional<Rect> paddleOnScreen(const Frame &screen, int left, int bottom) {
  return boundsOf(screen, Rect{left, bottom - PADDLE_PIXELS_HIGH, PADDLE_PIXELS_WIDE * 2, PADDLE_PIXELS_HIGH},
                  PADDLE, COLOUR_TOLERANCE);
}

bool wholePaddle(const std::optional<Rect> &paddle) {
  return paddle && paddle->width == PADDLE_PIXELS_WIDE && paddle->height == PADDLE_PIXELS_HIGH;
}

// fluxbox offers to estimate frames and never answers; it draws a title
// bar, and its toolbar covers the bottom of the screen.
TEST(FrameNotToldBeforehand, FluxboxWholeWindowInsideThePaddleInSight) {
  GameSession session(ServerScreen{1366, 768, std::nullopt, std::nullopt},
                      SessionDesktop{Desktop::Fluxbox, ""});
  ASSERT_TRUE(session.game().waitForShown(GREETING));
  XClient &client = session.client();
  Display *x = client.display();
  const Window window = session.window().id;
  const Rect free = workArea(x);
  const bool whole = waitUntil([&] { return inside(outerRect(x, window), free); });
  EXPECT_TRUE(whole) << describe(outerRect(x, window)) << " in " << describe(free);

  const Rect field = innerRect(x, window);
  const Window root = DefaultRootWindow(x);
  const WindowPlace screen{root, 0, 0, 1366, 768};
  std::optional<Rect> paddle;
  waitUntil([&] {
    return wholePaddle(paddle = paddleOnScreen(client.capture(screen), field.x, field.y + field.height));
  });
  ASSERT_TRUE(paddle) << "no paddle on the screen";
  EXPECT_TRUE(wholePaddle(paddle)) << describe(*paddle);
}

// weston with Xwayland tells X clients neither its frames nor a work area:
// the screen is the free area, and its title bar is counted in all the same.
TEST(FrameNotToldBeforehand, WestonWholeWindowInsideThePaddleInSight) {
  WestonSession weston(1366, 768);
  GameOptions options;
  options.binary = builtGame();
  options.display = weston.display();
  GameProcess game(options);
  ASSERT_TRUE(game.waitForShown(GREETING));
  XClient client(weston.display());
  client.waitForWindow(WINDOW_TITLE);

  // The output as weston draws it: the field's black, the paddle at its bottom left.
  Frame output;
  std::optional<Rect> paddle;
  const bool seen = waitUntil(
      [&] {
        output = weston.screenshot();
        paddle = boundsOf(output, output.whole(), PADDLE, COLOUR_TOLERANCE);
        return wholePaddle(paddle);
      },
      PATIENCE, std::chrono::milliseconds(200));
  ASSERT_TRUE(paddle) << "no paddle on the output";
  EXPECT_TRUE(seen) << describe(*paddle);
  EXPECT_LT(paddle->y + paddle->height, output.height) << "the window's bottom edge is off the output";
}

// In the terminal made for the game, the reason it cannot start stays in
// sight: the terminal closes only when the game ends.
TEST(StartupErrorInItsTerminal, StaysInSightUntilAKey) {
  constexpr std::chrono::milliseconds READ_TIME(5000);
  Xvfb server(1280, 1024, 24, PATIENCE, {"-extension", "GLX"});
  XClient client(server.display());
  TerminalLog log;
  GameProcess terminal(inTerminal(log, server.display(), {}));
  ASSERT_TRUE(waitUntil([&] { return log.shows("GLX fehlt"); })) << log.text();

  EXPECT_FALSE(terminal.waitForExit(READ_TIME)) << "the terminal closed";
  EXPECT_TRUE(client.findWindow(TERMINAL_TITLE).has_value());
  const auto window = client.findWindow(TERMINAL_TITLE);
  ASSERT_TRUE(window);
  client.focus(*window);
  client.tapKey(XK_space);
  EXPECT_TRUE(terminal.waitForExit()) << "still open after a key";
}

}  // namespace
