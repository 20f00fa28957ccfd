// Losing the ball, and starting again with the space bar.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <thread>

#include "console_lines.h"
#include "game_view.h"
#include "harness.h"
#include "steering.h"

namespace {

// Steps the ball may have made from the centre when the test first sees it.
constexpr int FRESH_STEPS = 30;

// In the transcript of the console, `text` as the game writes it.
bool shown(GameSession &session, const std::string &text, std::size_t from = 0) {
  return session.game().shown().find(shownAs(text), from) != std::string::npos;
}

// Plays the first game and loses it; returns where the report ends.
std::size_t loseFirstGame(GameSession &session) {
  EXPECT_TRUE(session.game().waitForShown(GREETING));
  session.tapKey(XK_space);
  EXPECT_TRUE(
      keepAwayFromBall(session, [&] { return shown(session, REPORT_AFTER, shownAs(GREETING).size()); }));
  return session.game().shown().size();
}

// A new game begins with the ball at the centre: a few frames on it still
// lies on a diagonal through the centre, a few steps away. Before the
// restart the tests keep it far from there.
bool ballFreshFromTheCentre(const Frame &frame) {
  const auto ball = ballCentre(frame);
  const auto steps = ball ? stepsFromCentre(*ball) : std::nullopt;
  return steps && *steps <= FRESH_STEPS;
}

TEST(GameOver, ReportCarriesTheLastScore) {
  GameSession session;
  loseFirstGame(session);
  const std::string console = session.game().shown();
  const ScoreLines lines = readShownScoreLines(console, shownAs(GREETING).size());
  EXPECT_GE(lines.last, 1);
  EXPECT_EQ(console.substr(lines.end), shownAs(gameOverReport(lines.last)));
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
  EXPECT_EQ(session.game().shown().size(), reported);
  // The ball lies below the bottom edge, not in the field.
  const auto ball = ballBounds(later);
  if (ball) {
    EXPECT_GE(ball->y, WINDOW_HEIGHT - PADDLE_PIXELS_HIGH);
  }

  // The paddle still follows the pointer.
  session.movePointer(200, 300);
  EXPECT_TRUE(paddleLeftAt(session.waitForFrame([](const Frame &f) { return paddleLeftAt(f, 168); }), 168));
}

TEST(GameOver, SpaceStartsAgainWithTheBallMovingDown) {
  GameSession session;
  const std::size_t reported = loseFirstGame(session);
  session.tapKey(XK_space);
  ASSERT_TRUE(ballFreshFromTheCentre(session.waitForFrame(ballFreshFromTheCentre)));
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
  const std::string firstLine = CLEARED + shownAs(scoreLine(1));
  EXPECT_TRUE(keepBallInPlay(session, [&] { return shown(session, scoreLine(1), reported); }));
  const std::string console = session.game().shown();
  EXPECT_EQ(console.compare(reported, firstLine.size(), firstLine), 0) << console.substr(reported);
}

// The most restarts it may take until a brick of those rows is knocked
// out before the row feed pushes them down.
constexpr int MOST_RESTARTS = 6;

// A brick knocked out among the rows a new game fills: it stands again
// only if the restart clears the grid.
bool knockedOutInTheRowsOfANewGame(const Frame &frame) {
  for (int row = 0; row < START_ROWS; ++row)
    for (int column = 0; column < GRID_COLUMNS; ++column)
      if (cellColour(frame, row, column) == BLACK) return true;
  return false;
}

bool showsOnePoint(GameSession &session) {
  const std::string &console = session.game().shown();
  const std::string line = CLEARED + shownAs(scoreLine(1));
  return console.size() >= line.size() &&
         console.compare(console.size() - line.size(), line.size(), line) == 0;
}

// A row pushed in just as the new game begins puts the old lowest row
// under the fresh ball, which may touch its two cells beside the centre.
bool underTheFreshBall(int row, int column) {
  return row == START_ROWS && (column == GRID_COLUMNS / 2 - 1 || column == GRID_COLUMNS / 2);
}

TEST(Restart, SpaceDuringPlayStartsAFreshGame) {
  GameSession session;
  ASSERT_TRUE(session.game().waitForShown(GREETING));
  session.tapKey(XK_space);
  // Restarts are made with the ball falling well below the centre, clear
  // of the frames a fresh ball shows, and far enough above the paddle to
  // be in no danger while the space bar goes down.
  const int clearOfFresh = WINDOW_HEIGHT / 2 + 3 * FRESH_STEPS + 10;
  // The ball knocks out bricks of the lowest row, which the row feed soon
  // pushes below the rows a new game fills (the first game's at once). So
  // the test restarts, and plays on a game whose rows have not moved yet,
  // until the ball has knocked out one of them.
  bool knockedOut = false;
  for (int restart = 0; restart < MOST_RESTARTS && !knockedOut; ++restart) {
    std::optional<Point> last;
    ASSERT_TRUE(keepBallInPlay(session, [&] {
      const Frame frame = session.capture();
      const auto ball = ballCentre(frame);
      const bool falling = ball && last && ball->y > last->y;
      if (ball) last = ball;
      if (!falling || ball->y <= clearOfFresh || ball->y >= clearOfFresh + 60) return false;
      // With one point on the console the new game's first line would
      // add nothing to what it shows.
      knockedOut = knockedOutInTheRowsOfANewGame(frame) && !showsOnePoint(session);
      return knockedOut || brickRows(frame) > START_ROWS;
    }));
    if (knockedOut) break;
    session.tapKey(XK_space);
    ASSERT_TRUE(ballFreshFromTheCentre(session.waitForFrame(ballFreshFromTheCentre)));
  }
  ASSERT_TRUE(knockedOut) << "no brick of the first " << START_ROWS << " rows was knocked out";
  const std::size_t before = session.game().shown().size();
  session.tapKey(XK_space);
  const Frame fresh = session.waitForFrame(ballFreshFromTheCentre);
  ASSERT_TRUE(ballFreshFromTheCentre(fresh));
  // Every brick stands again.
  const int rows = brickRows(fresh);
  EXPECT_TRUE(rows == START_ROWS || rows == START_ROWS + 1) << rows << " rows";
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < GRID_COLUMNS; ++column) {
      if (underTheFreshBall(row, column)) continue;
      const auto colour = cellColour(fresh, row, column);
      EXPECT_TRUE(colour && *colour != BLACK) << "brick " << row << "," << column;
    }

  const std::string firstLine = CLEARED + shownAs(scoreLine(1));
  EXPECT_TRUE(keepBallInPlay(session, [&] { return shown(session, scoreLine(1), before); }));
  const std::string console = session.game().shown();
  EXPECT_EQ(console.compare(before, firstLine.size(), firstLine), 0) << console.substr(before);
  EXPECT_EQ(console.find(shownAs(REPORT_BEFORE)), std::string::npos);
}

}  // namespace
