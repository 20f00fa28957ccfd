// The game as a player gets it: installed under a prefix, started from a
// terminal, ended by closing its window.

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "console_messages.h"
#include "harness.h"

namespace {

namespace fs = std::filesystem;

bool endsWith(const std::string &text, const std::string &end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Every test installs afresh into a prefix of its own.
class InstalledGame : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ziegbar-installed.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    prefix_ = pattern;
    const std::string command = "\"" CMAKE_COMMAND "\" --install \"" ZIEGBAR_BUILD_DIR "\" --prefix \"" +
                                prefix_.string() + "\" >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  void TearDown() override {
    if (!prefix_.empty()) fs::remove_all(prefix_);
  }

  GameOptions installed() const {
    GameOptions options;
    options.binary = (prefix_ / "bin" / "ziegbar").string();
    return options;
  }

 private:
  fs::path prefix_;
};

TEST_F(InstalledGame, OpensItsWindowAndGreets) {
  GameSession session(installed());
  EXPECT_EQ(session.window().width, 800);
  EXPECT_EQ(session.window().height, 600);
  EXPECT_TRUE(session.game().waitForConsole(GREETING));
}

// With no DISPLAY, the window can only reach the server through the toolkit
// reading the command line.
TEST_F(InstalledGame, HandsItsArgumentsToTheToolkit) {
  Xvfb server;
  XClient client(server.display());
  GameOptions options = installed();
  options.display.clear();
  options.arguments = {"-display", server.display()};
  GameProcess game(options);
  EXPECT_NO_THROW(client.waitForWindow("Ziegbar"));
  EXPECT_TRUE(game.waitForConsole(GREETING)) << game.console();
}

struct CloseCase {
  const char *name;
  bool play;           // press the space bar first
  std::string shown;   // close once this is on the console
  std::string ending;  // how the console ends after the game has gone
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const CloseCase &c, std::ostream *out) { *out << c.name; }

class ClosingTheWindow : public InstalledGame, public ::testing::WithParamInterface<CloseCase> {};

// Greeting and game-over report end mid-line and get a line break; a score
// line ends with one and gets no second.
TEST_P(ClosingTheWindow, EndsTheGameWithTheConsoleOnAFreshLine) {
  const CloseCase &c = GetParam();
  GameSession session(installed());
  ASSERT_TRUE(session.client().offersClose(session.window()));
  if (c.play) session.tapKey(XK_space);
  ASSERT_TRUE(session.game().waitForConsole(c.shown)) << session.game().console();

  session.client().requestClose(session.window());
  const auto status = session.game().waitForExit();

  ASSERT_TRUE(status.has_value()) << "the game is still running";
  EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
  const std::string &console = session.game().console();
  EXPECT_TRUE(endsWith(console, c.ending))
      << "console ends "
      << ::testing::PrintToString(console.substr(console.size() - std::min<size_t>(40, console.size())));
}

// The first brick falls a few steps after the start, long before the ball,
// with the paddle at the left, is lost on the right.
INSTANTIATE_TEST_SUITE_P(
    InstalledGame, ClosingTheWindow,
    ::testing::Values(CloseCase{"WhileWaiting", false, GREETING, GREETING + "\n"},
                      CloseCase{"AfterAScoreLine", true, scoreLine(1), SCORE_AFTER},
                      CloseCase{"AfterGameOver", true, REPORT_AFTER, REPORT_AFTER + "\n"}),
    [](const ::testing::TestParamInfo<CloseCase> &info) { return std::string(info.param.name); });

}  // namespace
