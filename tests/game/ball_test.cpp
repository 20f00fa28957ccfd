#include "game/ball.h"

#include <gtest/gtest.h>

#include <cmath>

#include "console_messages.h"
#include "fake_platform.h"
#include "game/dimensions.h"
#include "game/start.h"
#include "game/state.h"
#include "nearest.h"

namespace {

const double R = BALL_RADIUS;
const double UP = BALL_STEP;
const double DOWN = -BALL_STEP;
const double RIGHT = BALL_STEP;
const double LEFT = -BALL_STEP;

// A position from which a step of d lands exactly on `target`, so a case
// can name the position the ball has after its move.
double before(double target, double d) {
  return nearestWhere(target - d, [=](double v) { return v + d == target; });
}

// A centre that a falling step can reach and whose lowest point, ballY - R,
// is exactly `lowest`.
double centreWithLowest(double lowest) {
  return nearestWhere(lowest + R, [=](double y) { return y - R == lowest && !std::isnan(before(y, DOWN)); });
}

const double ABOVE_TOP = std::nextafter(FIELD_SIZE, INFINITY);
const double IN_BAND = centreWithLowest(0.095);
const double BELOW_BAND = centreWithLowest(0.05);
const double ON_FLOOR = centreWithLowest(PADDLE_BAND_FLOOR);

class StepBall : public ::testing::Test {
 protected:
  void SetUp() override {
    resetWorld();
    startGame();
    world.clock = 1;
  }
};

struct RuleCase {
  const char *name;
  double x, y;  // centre after the move
  double dx, dy;
  double paddleLeft, paddleRight;
  double expectDX, expectDY;
};

// Paddle placements: one under the middle of the field, one far away.
const double MID_L = 0.85, MID_R = 1.15;
const double FAR_L = 1.6, FAR_R = 1.9;

// clang-format off
const RuleCase RULES[] = {
    // name                                       x          y           dx     dy    paddle        -> dx     dy
    {"centre exactly on the top edge",          1.0,       FIELD_SIZE, RIGHT, UP,   FAR_L, FAR_R,    RIGHT, UP},
    {"centre just above the top edge",          1.0,       ABOVE_TOP,  RIGHT, UP,   FAR_L, FAR_R,    RIGHT, DOWN},
    {"above the top edge, moving down",         1.0,       ABOVE_TOP,  RIGHT, DOWN, FAR_L, FAR_R,    RIGHT, UP},
    {"falling into the band over the paddle",   1.0,       IN_BAND,    RIGHT, DOWN, MID_L, MID_R,    RIGHT, UP},
    {"falling into the band beside the paddle", 0.5,       IN_BAND,    RIGHT, DOWN, MID_L, MID_R,    RIGHT, DOWN},
    {"rising through the band over the paddle", 1.0,       IN_BAND,    RIGHT, UP,   MID_L, MID_R,    RIGHT, UP},
    // No falling step puts the lowest point exactly on the band's top, 0.1.
    {"lowest point exactly on the band floor",  1.0,       ON_FLOOR,   RIGHT, DOWN, MID_L, MID_R,    RIGHT, DOWN},
    {"below the band over the paddle",          1.0,       BELOW_BAND, RIGHT, DOWN, MID_L, MID_R,    LEFT,  DOWN},
    {"below the band, rising, over the paddle", 1.0,       BELOW_BAND, LEFT,  UP,   MID_L, MID_R,    RIGHT, UP},
    {"below the band beside the paddle",        0.5,       BELOW_BAND, RIGHT, DOWN, MID_L, MID_R,    RIGHT, DOWN},
    {"edge only touches the paddle, left",      MID_L - R, IN_BAND,    RIGHT, DOWN, MID_L, MID_R,    RIGHT, DOWN},
    {"edge only touches the paddle, right",     MID_R + R, BELOW_BAND, LEFT,  DOWN, MID_L, MID_R,    LEFT,  DOWN},
    {"beyond the right edge",                   1.99,      1.0,        RIGHT, UP,   FAR_L, FAR_R,    LEFT,  UP},
    {"beyond the right edge, moving left",      1.99,      1.0,        LEFT,  UP,   FAR_L, FAR_R,    RIGHT, UP},
    {"beyond the left edge",                    0.01,      1.0,        LEFT,  DOWN, FAR_L, FAR_R,    RIGHT, DOWN},
    {"paddle at the right edge: rules cancel",  1.99,      BELOW_BAND, RIGHT, DOWN, 1.7,   2.0,      RIGHT, DOWN},
    {"paddle at the left edge: rules cancel",   0.01,      BELOW_BAND, LEFT,  DOWN, 0.0,   0.3,      LEFT,  DOWN},
    // Lost only below the bottom edge.
    {"centre exactly on the bottom edge",       1.0,       0.0,        RIGHT, DOWN, FAR_L, FAR_R,    RIGHT, DOWN},
};
// clang-format on

TEST_F(StepBall, AppliesTheRulesInOrder) {
  for (const RuleCase &c : RULES) {
    SCOPED_TRACE(c.name);
    ballX = before(c.x, c.dx);
    ballY = before(c.y, c.dy);
    ballDX = c.dx;
    ballDY = c.dy;
    paddleLeft = c.paddleLeft;
    paddleRight = c.paddleRight;
    ++world.clock;

    stepBall();

    ASSERT_EQ(ballX, c.x);
    ASSERT_EQ(ballY, c.y);
    EXPECT_EQ(ballDX, c.expectDX);
    EXPECT_EQ(ballDY, c.expectDY);
    EXPECT_TRUE(world.idleInstalled);
    EXPECT_EQ(world.screen, "");
  }
}

TEST_F(StepBall, WaitsForTheClockToMove) {
  lastClock = world.clock;
  stepBall();
  EXPECT_EQ(ballX, 1.0);
  EXPECT_EQ(ballY, 1.0);
  EXPECT_EQ(world.frameRequests, 0);

  ++world.clock;
  stepBall();
  EXPECT_EQ(ballX, 1.0 + BALL_STEP);
  EXPECT_EQ(lastClock, world.clock);
  EXPECT_EQ(world.frameRequests, 1);

  // However far the clock jumps, one step is all it gives.
  world.clock += 100000;
  stepBall();
  stepBall();
  EXPECT_EQ(ballX, 1.0 + BALL_STEP + BALL_STEP);
  EXPECT_EQ(world.frameRequests, 2);
}

// The loss ends the game, yet the step goes on: the side rule still turns
// the ball and a frame is still requested.
TEST_F(StepBall, LosingTheBallEndsTheGame) {
  score = 17;
  ballX = before(1.99, RIGHT);
  ballY = before(-0.005, DOWN);
  ballDY = DOWN;
  paddleLeft = 0.0;
  paddleRight = 0.3;

  stepBall();

  EXPECT_FALSE(world.idleInstalled);
  EXPECT_EQ(world.screen, gameOverReport(17));
  EXPECT_EQ(ballDX, LEFT);
  EXPECT_EQ(ballDY, DOWN);
  EXPECT_EQ(world.frameRequests, 1);
  EXPECT_EQ(score, 17);
}

// Steps from the start of a game, with positions built up by addition as
// the game builds them.
int stepsUntil(bool (*done)()) {
  for (int step = 1; step <= 1000; ++step) {
    ++world.clock;
    stepBall();
    if (done()) return step;
  }
  return -1;
}

TEST_F(StepBall, TurnsAtTheTopAfterAHundredSteps) {
  EXPECT_EQ(stepsUntil([] { return ballDY < 0; }), 100);
  EXPECT_GT(ballY, FIELD_SIZE);
}

// Falling from the centre, the ball's lowest point lands in the paddle band
// on exactly one step, and the paddle below catches it there.
TEST_F(StepBall, PaddleCatchesAFallingBallOnce) {
  ballDY = DOWN;
  paddleLeft = 1.7;  // where the ball, drifting right, comes down
  paddleRight = 2.0;
  EXPECT_EQ(stepsUntil([] { return ballDY > 0; }), 89);
  EXPECT_EQ(ballDX, RIGHT);
  EXPECT_NEAR(ballY, 0.11, 1e-9);
  EXPECT_TRUE(world.idleInstalled);
}

TEST_F(StepBall, BallMissingThePaddleIsLost) {
  ballDY = DOWN;
  paddleLeft = 0.0;
  paddleRight = 0.3;
  // Added up step by step, the centre is a hair below 0.0 after 100 steps.
  EXPECT_EQ(stepsUntil([] { return !world.idleInstalled; }), 100);
  EXPECT_LT(ballY, 0.0);
}

}  // namespace
