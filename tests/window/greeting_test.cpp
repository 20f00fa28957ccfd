#include <gtest/gtest.h>

#include "console_lines.h"
#include "game_view.h"
#include "harness.h"

namespace {

// The last line has no line break, so only a flush makes it visible while
// the game waits for the space bar.
TEST(Greeting, IsShownAtOnce) {
  GameSession session;
  EXPECT_TRUE(session.game().waitForShown(GREETING));
  EXPECT_EQ(session.game().shown(), shownAs(GREETING));
}

// Where the terminal gets the game's bytes as written (not under Wine).
TEST(Greeting, IsWrittenByteForByte) {
  GameSession session;
  if (!session.game().bytesAsWritten()) GTEST_SKIP() << "the console does not pass the game's bytes on";
  EXPECT_TRUE(session.game().waitForConsole(GREETING));
  EXPECT_EQ(session.game().console(), GREETING);
}

}  // namespace
