// Where the game cannot have its window, it says in one line what is
// missing and what to do, keeps it in sight in the terminal made for it
// until a key is pressed, and ends with status 1: no core dump, no X error
// report, nothing on the console.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "harness.h"

namespace {

bool exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

// A display number no server on this machine holds.
std::string unusedDisplay() {
  for (int number = 500;; ++number) {
    const std::string n = std::to_string(number);
    if (!exists("/tmp/.X" + n + "-lock") && !exists("/tmp/.X11-unix/X" + n)) return ":" + n;
  }
}

// Long enough that a game that does not wait for a key has surely gone,
// well short of the time it waits for one.
constexpr std::chrono::milliseconds HELD(2000);

enum class Server { Absent, Unused, WithoutGlx, Plain };

struct StartupCase {
  const char *name;
  Server server;
  std::vector<std::pair<std::string, std::string>> environment;
  const char *message;  // the whole line, "%s" for the display's name
};

const StartupCase CASES[] = {
    {"NoDisplay",
     Server::Absent,
     {},
     "Ziegbar braucht eine grafische Sitzung (DISPLAY ist nicht gesetzt): bitte das Spiel dort starten."},
    {"DisplayThatDoesNotOpen",
     Server::Unused,
     {},
     "Ziegbar kann die Anzeige %s nicht oeffnen: bitte das Spiel in einer laufenden grafischen Sitzung "
     "starten."},
    {"NoGlx",
     Server::WithoutGlx,
     {},
     "Die Anzeige %s kann kein OpenGL (GLX fehlt): bitte das Spiel in einer grafischen Sitzung mit OpenGL "
     "starten."},
    // The server refuses the indirect context the library then asks for.
    {"NoContext",
     Server::Plain,
     {{"LIBGL_ALWAYS_INDIRECT", "1"}},
     "Ziegbar bekommt auf der Anzeige %s kein OpenGL zum Zeichnen: bitte die OpenGL-Treiber (Mesa) pruefen."},
};

void PrintTo(const StartupCase &c, std::ostream *out) { *out << c.name; }

std::unique_ptr<Xvfb> serverFor(Server server) {
  if (server == Server::WithoutGlx)
    return std::make_unique<Xvfb>(1280, 1024, 24, PATIENCE, std::vector<std::string>{"-extension", "GLX"});
  if (server == Server::Plain) return std::make_unique<Xvfb>();
  return nullptr;
}

std::string withDisplay(const std::string &message, const std::string &display) {
  const std::size_t at = message.find("%s");
  return at == std::string::npos ? message : message.substr(0, at) + display + message.substr(at + 2);
}

class StartupError : public testing::TestWithParam<StartupCase> {};

// The game's pseudo-terminal is one made for it: the game leads its session.
TEST_P(StartupError, OneLineHeldUntilAKeyThenStatusOne) {
  const StartupCase &c = GetParam();
  const auto server = serverFor(c.server);
  GameOptions options;
  options.binary = builtGame();
  options.display = server ? server->display() : c.server == Server::Unused ? unusedDisplay() : "";
  options.environment = c.environment;
  options.stderrOnConsole = false;
  GameProcess game(options);
  const std::string line = withDisplay(c.message, options.display) + "\n";
  ASSERT_TRUE(waitUntil([&] { return game.errors().find('\n') != std::string::npos; })) << game.errors();

  EXPECT_FALSE(game.waitForExit(HELD)) << "gone before a key was pressed";
  game.type(" ");
  const auto status = game.waitForExit();
  ASSERT_TRUE(status) << "still running after a key";
  EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
  EXPECT_EQ(game.errors(), line);
  EXPECT_EQ(game.console(), "");
}

INSTANTIATE_TEST_SUITE_P(Causes, StartupError, testing::ValuesIn(CASES),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
