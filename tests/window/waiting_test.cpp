// The window before the first game: paddle, ball, nothing else.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <thread>

#include "console_lines.h"
#include "game_view.h"
#include "harness.h"

namespace {

// The ball's octagon is 16 by 12 pixels at the centre.
const Rect BALL_AT_CENTRE{392, 294, 16, 12};

void expectNear(const Rect &seen, const Rect &expected) {
  EXPECT_NEAR(seen.x, expected.x, 1);
  EXPECT_NEAR(seen.y, expected.y, 1);
  EXPECT_NEAR(seen.x + seen.width, expected.x + expected.width, 1);
  EXPECT_NEAR(seen.y + seen.height, expected.y + expected.height, 1);
}

void expectWaitingFrame(const Frame &frame, const Rect &paddle) {
  ASSERT_EQ(frame.width, WINDOW_WIDTH);
  ASSERT_EQ(frame.height, WINDOW_HEIGHT);
  const auto ball = ballBounds(frame);
  ASSERT_TRUE(ball);
  expectNear(*ball, BALL_AT_CENTRE);
  const auto seenPaddle = paddleBounds(frame);
  ASSERT_TRUE(seenPaddle);
  expectNear(*seenPaddle, paddle);

  const int paddlePixels = countPixels(frame, frame.whole(), PADDLE, COLOUR_TOLERANCE);
  EXPECT_NEAR(paddlePixels, paddle.width * paddle.height, 2 * PADDLE_PIXELS_HIGH);
  // Everything else is black: no bricks, no text.
  const int ballPixels = countPixels(frame, frame.whole(), WHITE);
  EXPECT_EQ(countPixels(frame, frame.whole(), BLACK) + paddlePixels + ballPixels,
            WINDOW_WIDTH * WINDOW_HEIGHT);
}

TEST(Waiting, ShowsPaddleAtTheLeftAndBallAtTheCentre) {
  GameSession session;
  // No window manager moves it: it is where the game asked.
  const ScreenPoint origin = session.expectedOrigin();
  EXPECT_EQ(session.window().x, origin.x);
  EXPECT_EQ(session.window().y, origin.y);
  EXPECT_EQ(session.window().width, WINDOW_WIDTH);
  EXPECT_EQ(session.window().height, WINDOW_HEIGHT);
  const Frame frame = session.waitForFrame([](const Frame &f) { return paddleBounds(f).has_value(); });
  expectWaitingFrame(frame,
                     Rect{0, WINDOW_HEIGHT - PADDLE_PIXELS_HIGH, PADDLE_PIXELS_WIDE, PADDLE_PIXELS_HIGH});
}

// Key events reach the game in order with pointer motion, so once the
// paddle has followed a later motion the keys have been handled.
TEST(Waiting, KeysOtherThanSpaceStartNothing) {
  GameSession session;
  ASSERT_TRUE(session.game().waitForShown(GREETING));
  for (KeySym key : {XK_a, XK_Return, XK_Escape, XK_q, XK_Left}) session.tapKey(key);
  session.movePointer(400, 300);
  const Rect paddle{340, WINDOW_HEIGHT - PADDLE_PIXELS_HIGH, PADDLE_PIXELS_WIDE, PADDLE_PIXELS_HIGH};
  session.waitForFrame([&](const Frame &f) {
    const auto seen = paddleBounds(f);
    return seen && std::abs(seen->x - paddle.x) <= 1;
  });
  // A started game would have moved the ball by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  expectWaitingFrame(session.capture(), paddle);
  EXPECT_EQ(session.game().shown(), shownAs(GREETING));
}

}  // namespace
