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

// Every key asks for a frame; the space bar starts a new game, in every
// phase, and any other key changes nothing.
TEST_F(Callbacks, KeysRedrawAndSpaceStartsAGame) {
  const unsigned char keys[] = {' ', 'a', 'S', '\r', '\t', 27, 0xa0};
  for (const char *phase : {"waiting", "playing", "over"}) {
    for (unsigned char key : keys) {
      SCOPED_TRACE(testing::Message() << phase << ", key " << static_cast<int>(key));
      resetWorld();
      if (std::string(phase) != "waiting") {
        startGame();
        world.idleInstalled = std::string(phase) == "playing";
        rowCount = 12;
        score = 5;
        ballY = 0.5;
      }
      const bool idle = world.idleInstalled;
      const int rows = rowCount, points = score;
      const double y = ballY;

      onKey(key, 10, 20);

      EXPECT_EQ(world.frameRequests, 1);
      if (key == ' ') {
        EXPECT_TRUE(world.idleInstalled);
        EXPECT_EQ(rowCount, START_ROWS);
        EXPECT_EQ(score, 0);
        EXPECT_EQ(ballY, 1.0);
      } else {
        EXPECT_EQ(world.idleInstalled, idle);
        EXPECT_EQ(rowCount, rows);
        EXPECT_EQ(score, points);
        EXPECT_EQ(ballY, y);
      }
    }
  }
}

// A window of no width would divide by zero: the paddle stays where it was.
TEST_F(Callbacks, MouseSetsThePaddleFromThePointer) {
  const float before = 0.5f;
  const struct {
    int x, width;
    float expect;
  } cases[] = {
      {0, 800, -0.01f},                                            // a hair beyond the field's left edge
      {400, 800, 0.85f},   {800, 800, 1.71f},  {320, 640, 0.85f},  // the width read back after a resize
      {-200, 800, -0.44f}, {1000, 800, 2.14f},                     // outside the window: same mapping
      {300, 0, before},                                            // no width
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " of " << c.width);
    paddleX = before;
    windowWidth = c.width;
    const int frames = world.frameRequests;
    onMouseMove(c.x, 123);
    EXPECT_FLOAT_EQ(paddleX, c.expect);
    EXPECT_EQ(world.frameRequests, frames + 1);
  }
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
