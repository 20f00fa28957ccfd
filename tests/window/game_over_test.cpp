// Losing the ball, and starting again with the space bar.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <thread>

#include "game_view.h"

namespace {

// Steps the ball may have made from the centre when the test first sees it.
constexpr int FRESH_STEPS = 20;

bool shown(GameSession &session, const std::string &text, std::size_t from = 0) {
  return session.game().console().find(text, from) != std::string::npos;
}

// Plays the first game and loses it; returns where the report ends.
std::size_t loseFirstGame(GameSession &session) {
  EXPECT_TRUE(session.game().waitForConsole(GREETING));
  session.tapKey(XK_space);
  EXPECT_TRUE(keepAwayFromBall(session, [&] { return shown(session, "druecken.", GREETING.size()); }));
  return session.game().console().size();
}

// A new game begins with the ball at the centre: a few frames on it still
// lies on a diagonal through the centre, a few steps away. Before the
// restart the tests keep it far from there.
void expectBallFreshFromTheCentre(GameSession &session) {
  const Frame frame = session.waitForFrame([](const Frame &f) {
    const auto ball = ballCentre(f);
    const auto steps = ball ? stepsFromCentre(*ball) : std::nullopt;
    return steps && *steps <= FRESH_STEPS;
  });
  const auto ball = ballCentre(frame);
  ASSERT_TRUE(ball) << "no ball in the window";
  EXPECT_TRUE(stepsFromCentre(*ball)) << "the ball did not come back to the centre";
}

TEST(GameOver, ReportCarriesTheLastScore) {
  GameSession session;
  loseFirstGame(session);
  const std::string console = session.game().console();
  const ScoreLines lines = readScoreLines(console, GREETING.size(), clearSequence("xterm"));
  EXPECT_GE(lines.last, 1);
  EXPECT_EQ(console.substr(lines.end), gameOverReport(lines.last));
}

bool paddleLeftAt(const Frame &frame, int left) {
  const auto paddle = paddleBounds(frame);
  return paddle && std::abs(paddle->x - left) <= 1;
}

TEST(GameOver, FreezesTheGame) {
  GameSession session;
  const std::size_t reported = loseFirstGame(session);
  // Settle the paddle, which the last moves of the game may still be moving.
  session.movePointer(400, 300);
  const Frame first = session.waitForFrame([](const Frame &f) { return paddleLeftAt(f, 340); });
  ASSERT_TRUE(paddleLeftAt(first, 340));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const Frame later = session.capture();
  EXPECT_TRUE(first.pixels == later.pixels) << "the window changed after the game was over";
  EXPECT_EQ(session.game().console().size(), reported);
  // The ball lies below the bottom edge, not in the field.
  const auto ball = ballBounds(later);
  if (ball) {
    EXPECT_GE(ball->y, HEIGHT - PADDLE_PIXELS_HIGH);
  }

  // The paddle still follows the pointer.
  session.movePointer(200, 300);
  EXPECT_TRUE(paddleLeftAt(session.waitForFrame([](const Frame &f) { return paddleLeftAt(f, 168); }), 168));
}

TEST(GameOver, SpaceStartsAgainWithTheBallMovingDown) {
  GameSession session;
  const std::size_t reported = loseFirstGame(session);
  session.tapKey(XK_space);
  expectBallFreshFromTheCentre(session);
  // The ball was falling when it was lost, and falls on.
  const auto first = ballCentre(session.capture());
  ASSERT_TRUE(first);
  const Frame later = session.waitForFrame([&](const Frame &f) {
    const auto ball = ballCentre(f);
    return ball && ball->y != first->y;
  });
  const auto ball = ballCentre(later);
  ASSERT_TRUE(ball);
  EXPECT_GT(ball->y, first->y);

  // The score counts from 1 again, on a cleared screen.
  const std::string clear = clearSequence("xterm");
  EXPECT_TRUE(keepBallInPlay(session, [&] { return shown(session, scoreReport(1), reported); }));
  const std::string console = session.game().console();
  EXPECT_EQ(console.compare(reported, clear.size() + scoreReport(1).size(), clear + scoreReport(1)), 0)
      << console.substr(reported);
}

TEST(Restart, SpaceDuringPlayStartsAFreshGame) {
  GameSession session;
  ASSERT_TRUE(session.game().waitForConsole(GREETING));
  session.tapKey(XK_space);
  // Play until the ball is well away from the centre, with bricks gone.
  ASSERT_TRUE(keepBallInPlay(session, [&] {
    const auto ball = ballCentre(session.capture());
    return shown(session, scoreReport(3)) && ball && ball->y > HEIGHT - 4 * PADDLE_PIXELS_HIGH;
  }));
  const std::size_t before = session.game().console().size();
  session.tapKey(XK_space);
  expectBallFreshFromTheCentre(session);
  // Every brick stands again: the knocked out ones of row 9 are back.
  const Frame refilled = session.waitForFrame([](const Frame &f) { return brickRows(f) >= 9; });
  const int rows = brickRows(refilled);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < COLUMNS; ++column) {
      const auto colour = cellColour(refilled, row, column);
      EXPECT_TRUE(colour && *colour != BLACK) << "brick " << row << "," << column;
    }

  const std::string clear = clearSequence("xterm");
  EXPECT_TRUE(keepBallInPlay(session, [&] { return shown(session, scoreReport(1), before); }));
  const std::string console = session.game().console();
  EXPECT_EQ(console.compare(before, clear.size() + scoreReport(1).size(), clear + scoreReport(1)), 0)
      << console.substr(before);
  EXPECT_EQ(console.find("GAME OVER"), std::string::npos);
}

}  // namespace
