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

// Where the terminal gets the game's bytes as written.
TEST(Greeting, IsWrittenByteForByte) {
  GameSession session;
  EXPECT_TRUE(session.game().waitForConsole(GREETING));
  EXPECT_EQ(session.game().console(), GREETING);
}

}  // namespace
