// Without an X server to talk to, the game says so and stops.

#include <gtest/gtest.h>
#include <unistd.h>

#include "game_view.h"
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

class NoDisplay : public ::testing::TestWithParam<std::string> {};

// The X server is the Linux build's: the Windows build has none of its own.
TEST_P(NoDisplay, GameExitsNamingTheDisplay) {
  GameOptions options;
  options.binary = builtGame();
  options.display = GetParam();
  options.stderrOnConsole = false;
  GameProcess game(options);
  const auto status = game.waitForExit();
  ASSERT_TRUE(status) << "the game is still running";
  EXPECT_TRUE(status->exited && status->code != 0) << status->describe();
  EXPECT_NE(game.errors().find("failed to open display '" + GetParam() + "'"), std::string::npos)
      << game.errors();
  EXPECT_EQ(game.console(), "");
}

// Empty: no DISPLAY at all.
INSTANTIATE_TEST_SUITE_P(Displays, NoDisplay, ::testing::Values(std::string(), unusedDisplay()));

}  // namespace
