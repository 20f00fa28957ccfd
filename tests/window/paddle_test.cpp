// The paddle follows the pointer when no button is held.

#include <gtest/gtest.h>

#include <thread>

#include "game_view.h"
#include "harness.h"

namespace {

struct PaddleCase {
  int pointerX;
  int left;   // first paddle pixel
  int right;  // one past the last
};

// Left edge x * 1.72 / 800 - 0.01 field units, 400 pixels a unit, 120 wide;
// at the left window edge the paddle starts beyond the field.
const PaddleCase PADDLE_CASES[] = {{400, 340, 460}, {200, 168, 288}, {0, 0, 116}, {799, 683, 800}};

bool paddleAt(const Frame &frame, int left, int right) {
  const auto paddle = paddleBounds(frame);
  return paddle && std::abs(paddle->x - left) <= 1 && std::abs(paddle->x + paddle->width - right) <= 1;
}

TEST(Paddle, FollowsThePointer) {
  GameSession session;
  for (const PaddleCase &c : PADDLE_CASES) {
    SCOPED_TRACE("pointer x " + std::to_string(c.pointerX));
    // Vertical pointer position does not matter.
    session.movePointer(c.pointerX, c.pointerX % 600);
    const Frame frame = session.waitForFrame([&](const Frame &f) { return paddleAt(f, c.left, c.right); });
    const auto paddle = paddleBounds(frame);
    ASSERT_TRUE(paddle);
    EXPECT_NEAR(paddle->x, c.left, 1);
    EXPECT_NEAR(paddle->x + paddle->width, c.right, 1);
    EXPECT_EQ(paddle->y, WINDOW_HEIGHT - PADDLE_PIXELS_HIGH);
    EXPECT_EQ(paddle->height, PADDLE_PIXELS_HIGH);
  }
}

TEST(Paddle, StaysWhileTheButtonIsHeld) {
  GameSession session;
  session.movePointer(200, 300);
  ASSERT_TRUE(paddleAt(session.waitForFrame([](const Frame &f) { return paddleAt(f, 168, 288); }), 168, 288));

  session.client().pressButton(1);
  session.movePointer(500, 300);
  session.movePointer(600, 200);
  // Each frame for a while still shows the paddle where the drag began.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < until) ASSERT_TRUE(paddleAt(session.capture(), 168, 288));
  session.client().releaseButton(1);

  // Plain motion moves it again.
  session.movePointer(400, 300);
  EXPECT_TRUE(paddleAt(session.waitForFrame([](const Frame &f) { return paddleAt(f, 340, 460); }), 340, 460));
}

// The mapping follows the width read back after each frame, and the drawing
// stretches with the window: half as wide, everything half as wide.
// A window manager's resize, through X.
TEST(Paddle, FollowsTheNewWidthAfterAResize) {
  GameSession session;
  ASSERT_TRUE(session.resize(WINDOW_WIDTH / 2, WINDOW_HEIGHT));
  // The ball's octagon at the centre, now 8 pixels wide; until the game
  // redraws, the window shows the left half of the old frame.
  const auto ballRedrawn = [](const Frame &f) {
    const auto ball = ballBounds(f);
    return ball && std::abs(ball->x - 196) <= 1 && std::abs(ball->x + ball->width - 204) <= 1;
  };
  const Frame resized = session.waitForFrame(ballRedrawn);
  ASSERT_EQ(resized.width, WINDOW_WIDTH / 2);
  ASSERT_TRUE(ballRedrawn(resized));
  EXPECT_NEAR(ballBounds(resized)->height, 12, 1);

  // x 200 of 400 is the same place as x 400 of 800: left edge 0.85.
  session.movePointer(200, 300);
  const Frame frame = session.waitForFrame([](const Frame &f) { return paddleAt(f, 170, 230); });
  const auto paddle = paddleBounds(frame);
  ASSERT_TRUE(paddle);
  EXPECT_NEAR(paddle->x, 170, 1);
  EXPECT_NEAR(paddle->x + paddle->width, 230, 1);
}

}  // namespace
