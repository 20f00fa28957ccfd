// Closing the window is how a player ends the game.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "console_lines.h"
#include "game_view.h"
#include "harness.h"

namespace {

TEST(Closing, TheWindowEndsTheGameWithStatusZero) {
  GameSession session;
  ASSERT_TRUE(session.game().waitForShown(GREETING));
  session.tapKey(XK_space);
  ASSERT_TRUE(session.waitForFrame([](const Frame &f) { return brickRows(f) > 0; }).width > 0);
  ASSERT_TRUE(session.client().offersClose(session.window()));
  session.client().requestClose(session.window());
  const auto status = session.game().waitForExit();
  ASSERT_TRUE(status.has_value()) << "the game is still running";
  EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
}

}  // namespace
