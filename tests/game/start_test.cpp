#include "game/start.h"

#include <gtest/gtest.h>

#include "fake_platform.h"
#include "game/bricks.h"
#include "game/dimensions.h"
#include "game/state.h"

namespace {

class StartGame : public ::testing::Test {
 protected:
  void SetUp() override { resetWorld(); }
};

TEST_F(StartGame, SetsUpANewGame) {
  score = 12;
  rowCount = 31;
  ballX = 0.4;
  ballY = -0.005;
  bricks[0] = Brick{1, 0.5f, 0.5f, 0.5f, 1.0f};
  bricks[GRID_ROWS * GRID_COLUMNS - 1] = Brick{0, 0.25f, 0.5f, 0.75f, 1.0f};

  startGame();

  EXPECT_EQ(score, 0);
  EXPECT_EQ(rowCount, START_ROWS);
  EXPECT_EQ(ballX, 1.0);
  EXPECT_EQ(ballY, 1.0);
  EXPECT_TRUE(world.idleInstalled);
  for (const Brick &cell : bricks) {
    ASSERT_EQ(cell.alive, 0);
    ASSERT_EQ(cell.red, 0.0f);
    ASSERT_EQ(cell.green, 0.0f);
    ASSERT_EQ(cell.blue, 0.0f);
    ASSERT_EQ(cell.alpha, 0.0f);
  }
}

// A new game goes on with what the ball, the paddle, the clocks and the
// window already had, and neither prints nor asks for a frame itself.
TEST_F(StartGame, LeavesTheRestAlone) {
  ballDX = -BALL_STEP;
  ballDY = -BALL_STEP;
  paddleX = 1.25f;
  paddleLeft = 1.2;
  paddleRight = 1.5;
  lastClock = 123456;
  rowStamp = 987;
  windowWidth = 640;

  startGame();

  EXPECT_EQ(ballDX, -BALL_STEP);
  EXPECT_EQ(ballDY, -BALL_STEP);
  EXPECT_EQ(paddleX, 1.25f);
  EXPECT_EQ(paddleLeft, 1.2);
  EXPECT_EQ(paddleRight, 1.5);
  EXPECT_EQ(lastClock, 123456);
  EXPECT_EQ(rowStamp, 987);
  EXPECT_EQ(windowWidth, 640);
  EXPECT_EQ(world.transcript, "");
  EXPECT_EQ(world.frameRequests, 0);
}

}  // namespace
