// The Windows build's console window: titled "Ziegbar" while the game runs
// and given back its title when the game ends, as Wine's console shows a
// title on its terminal (OSC 0).

#include <gtest/gtest.h>

#include "game_view.h"

namespace {

const std::string TITLE_START = "\x1b]0;";
const char TITLE_END = '\a';

// Every title the console set on its terminal, in order.
std::vector<std::string> titles(const std::string &console) {
  std::vector<std::string> found;
  for (std::size_t at = console.find(TITLE_START); at != std::string::npos;
       at = console.find(TITLE_START, at + 1)) {
    const std::size_t start = at + TITLE_START.size();
    const std::size_t end = console.find(TITLE_END, start);
    if (end == std::string::npos) break;
    found.push_back(console.substr(start, end - start));
  }
  return found;
}

TEST(ConsoleWindow, TitledZiegbarWhileTheGameRunsAndGivenBackAfter) {
  if (!isWindowsProgram(builtGame())) GTEST_SKIP() << "the Windows console's title";
  GameSession session;
  ASSERT_TRUE(session.game().waitForShown(GREETING));
  const auto during = titles(session.game().console());
  ASSERT_FALSE(during.empty());
  EXPECT_EQ(during.back(), "Ziegbar");

  session.client().requestClose(session.window());
  ASSERT_TRUE(session.game().waitForExit());
  const auto after = titles(session.game().console());
  ASSERT_GT(after.size(), during.size());
  EXPECT_NE(after.back(), "Ziegbar");
}

}  // namespace
