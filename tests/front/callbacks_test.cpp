#include "front/callbacks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "front_fixture.h"
#include "game/bricks.h"
#include "game/dimensions.h"
#include "game/start.h"
#include "game/state.h"

namespace {

using Callbacks = FrontTest;

// Paddle first, ball last, the buffers swapped at the end, the width read
// back after the frame.
TEST_F(Callbacks, DisplayDrawsPaddleThenBallAndSwaps) {
  graphics.windowWidth = 640;
  onDisplay();

  ASSERT_EQ(graphics.draws.size(), 2u);  // no bricks before the first game
  EXPECT_EQ(graphics.draws[0].vertices.size(), 4u);
  EXPECT_EQ(graphics.draws[1].vertices.size(), 8u);
  EXPECT_EQ(graphics.calls.front(), "glClear");
  const std::vector<std::string> ending(graphics.calls.end() - 2, graphics.calls.end());
  EXPECT_EQ(ending, (std::vector<std::string>{"glutSwapBuffers", "glutGet"}));
  EXPECT_EQ(windowWidth, 640);
}

TEST_F(Callbacks, DisplayDrawsTheBricksFirst) {
  startGame();
  onDisplay();

  ASSERT_EQ(graphics.draws.size(), START_ROWS * GRID_COLUMNS + 2u);
  EXPECT_EQ(graphics.draws[START_ROWS * GRID_COLUMNS].colour[2], 1.0f);  // the paddle's blue
  EXPECT_EQ(graphics.draws.back().vertices.size(), 8u);
}

TEST_F(Callbacks, SpaceStartsAGameInEveryPhase) {
  for (const char *phase : {"waiting", "playing", "over"}) {
    SCOPED_TRACE(phase);
    world.idleInstalled = std::string(phase) == "playing";
    rowCount = world.idleInstalled ? 12 : rowCount;
    score = 5;
    ballY = 0.5;
    const int frames = world.frameRequests;

    onKey(' ', 10, 20);

    EXPECT_TRUE(world.idleInstalled);
    EXPECT_EQ(rowCount, START_ROWS);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(ballY, 1.0);
    EXPECT_EQ(world.frameRequests, frames + 1);
  }
}

TEST_F(Callbacks, OtherKeysOnlyRedraw) {
  const unsigned char others[] = {'a', 'S', '\r', '\t', 27, 0xa0};
  for (unsigned char key : others) {
    SCOPED_TRACE(static_cast<int>(key));
    resetWorld();
    onKey(key, 0, 0);
    EXPECT_FALSE(world.idleInstalled);
    EXPECT_EQ(rowCount, -1);
    EXPECT_EQ(world.frameRequests, 1);
  }
}

TEST_F(Callbacks, MouseSetsThePaddleFromThePointer) {
  struct {
    int x, width;
    float expect;
  } cases[] = {
      {0, 800, -0.01f},                                            // a hair beyond the field's left edge
      {400, 800, 0.85f},   {800, 800, 1.71f},  {320, 640, 0.85f},  // the width read back after a resize
      {-200, 800, -0.44f}, {1000, 800, 2.14f},                     // outside the window: same mapping
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.x);
    windowWidth = c.width;
    onMouseMove(c.x, 123);
    EXPECT_FLOAT_EQ(paddleX, c.expect);
  }
}

TEST_F(Callbacks, MouseOnAWindowOfNoWidthKeepsThePaddle) {
  paddleX = 0.5f;
  windowWidth = 0;
  onMouseMove(300, 300);
  EXPECT_EQ(paddleX, 0.5f);
  EXPECT_EQ(world.frameRequests, 1);
}

// The ball meets the paddle where it was last drawn, not where the mouse is.
TEST_F(Callbacks, BallSeesThePaddleOnlyOnceDrawn) {
  onMouseMove(400, 0);
  EXPECT_EQ(paddleLeft, 0.0);
  onDisplay();
  EXPECT_EQ(paddleLeft, static_cast<double>(paddleX));
}

// The feed runs first, reading the calendar, then the ball makes its step,
// reading the millisecond clock.
TEST_F(Callbacks, IdleStepsTheBallAfterTheFeed) {
  world.calendar = 1000;
  startGame();
  world.clock = 16;
  const int readsBefore = world.reads;
  onIdle();
  EXPECT_GT(world.calendarReadAt, readsBefore);
  EXPECT_GT(world.clockReadAt, world.calendarReadAt);
  EXPECT_EQ(rowCount, START_ROWS + 1);
  EXPECT_EQ(ballY, 1.0 + BALL_STEP);
  EXPECT_EQ(cellAt(0, 0).alpha, 0.0f);
}

}  // namespace
