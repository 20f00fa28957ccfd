#include <gtest/gtest.h>

#include "harness.h"

namespace {

const std::string GREETING = "\n  Viel Spass mit Ziegbar \n\n  Zum Starten LEERTASTE druecken";

// The last line has no line break, so only a flush makes it visible while
// the game waits for the space bar.
TEST(Greeting, IsShownAtOnceByteForByte) {
  GameSession session;
  EXPECT_TRUE(session.game().waitForConsole(GREETING));
  EXPECT_EQ(session.game().console(), GREETING);
}

}  // namespace
