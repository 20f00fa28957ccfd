// A game from the space bar on: the ball moves, bricks stand and fall, the
// console keeps the score.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "console_lines.h"
#include "game_view.h"
#include "harness.h"
#include "steering.h"

namespace {

using Cell = std::pair<int, int>;  // row, column

std::set<Cell> blackCells(const Frame &frame, int rows) {
  std::set<Cell> black;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < GRID_COLUMNS; ++column)
      if (cellColour(frame, row, column) == BLACK) black.insert({row, column});
  return black;
}

// The first game, with the paddle out of the ball's way at the start.
bool startWithPaddleAtTheLeft(GameSession &session) {
  if (!session.game().waitForShown(GREETING)) return false;
  session.movePointer(0, 300);
  session.tapKey(XK_space);
  return true;
}

TEST(Play, SpaceStartsTheBallMoving) {
  GameSession session;
  ASSERT_TRUE(startWithPaddleAtTheLeft(session));
  const Frame moved = session.waitForFrame([](const Frame &f) {
    const auto ball = ballCentre(f);
    return ball && (ball->x != WINDOW_WIDTH / 2 || ball->y != WINDOW_HEIGHT / 2);
  });
  const auto ball = ballCentre(moved);
  ASSERT_TRUE(ball);
  EXPECT_TRUE(ball->x != WINDOW_WIDTH / 2 || ball->y != WINDOW_HEIGHT / 2);
}

// The first game's ball starts up and to the right from the centre and
// meets the lowest row at once: it knocks out the brick above right of the
// centre (twice, with both of its leading points), then its left neighbour,
// and falls away to the right. Started up and to the left, it would fall to
// the left; started downwards, it would hit nothing.
TEST(Play, FirstBallGoesUpAndToTheRight) {
  GameSession session;
  ASSERT_TRUE(startWithPaddleAtTheLeft(session));
  const Frame falling = session.waitForFrame([](const Frame &f) {
    const auto ball = ballCentre(f);
    return ball && ball->y > WINDOW_HEIGHT * 2 / 3;
  });
  const auto ball = ballCentre(falling);
  ASSERT_TRUE(ball);
  EXPECT_GT(ball->x, WINDOW_WIDTH / 2);
  ASSERT_EQ(brickRows(falling), 10);
  EXPECT_EQ(blackCells(falling, 10), (std::set<Cell>{{9, 4}, {9, 5}}));
}

TEST(Play, BricksStandInRowsOfOneColourEach) {
  GameSession session;
  ASSERT_TRUE(session.game().waitForShown(GREETING));
  session.tapKey(XK_space);
  const Frame frame = session.waitForFrame([](const Frame &f) { return brickRows(f) > 0; });
  const int rows = brickRows(frame);
  EXPECT_TRUE(rows == 9 || rows == 10) << rows << " rows";
  // Only bricks next to the ball's start can have gone this early.
  for (const Cell &cell : blackCells(frame, rows)) EXPECT_EQ(cell.first, rows - 1);
  // No brick pixels below the rows: black, apart from ball and paddle.
  const Rect below{0, rows * BRICK_PIXELS_HIGH, WINDOW_WIDTH, WINDOW_HEIGHT - rows * BRICK_PIXELS_HIGH};
  const int area = below.width * below.height;
  EXPECT_EQ(countPixels(frame, below, BLACK) + countPixels(frame, below, WHITE) +
                countPixels(frame, below, PADDLE, COLOUR_TOLERANCE),
            area);
}

// Once knocked out, a brick stays black for the rest of the game.
TEST(Play, KnockedOutBricksStayBlack) {
  GameSession session;
  ASSERT_TRUE(session.game().waitForShown(GREETING));
  session.tapKey(XK_space);
  // The tenth row comes with the first step.
  ASSERT_EQ(brickRows(session.waitForFrame([](const Frame &f) { return brickRows(f) == 10; })), 10);
  std::set<Cell> gone;
  std::string fault;
  const bool over = keepAwayFromBall(session, [&] {
    const Frame frame = session.capture();
    const int rows = brickRows(frame);
    if (rows != 10) fault = "brick rows: " + std::to_string(rows);
    const std::set<Cell> now = blackCells(frame, 10);
    for (const Cell &cell : gone)
      if (!now.count(cell))
        fault = "brick " + std::to_string(cell.first) + "," + std::to_string(cell.second) + " came back";
    gone = now;
    return !fault.empty() || session.game().shown().find(shownAs(REPORT_BEFORE)) != std::string::npos;
  });
  EXPECT_TRUE(over);
  EXPECT_EQ(fault, "");
  EXPECT_FALSE(gone.empty());
  const ScoreLines lines = readShownScoreLines(session.game().shown(), shownAs(GREETING).size());
  // A brick met by both of the ball's leading points scores twice.
  EXPECT_LE(static_cast<int>(gone.size()), lines.last);
}

// The ball is paced by a coarse clock of 64 ticks a second, one step a
// tick: a finer clock would make it far faster, a stalled one stop it. The
// game does not catch up a tick it missed, and it misses one only when it
// could not run through the whole of it: so the time it, its X server or
// (under Wine) its wineserver waited for a core is taken off before the
// steps are counted. A busy machine only loosens the lower
// bound this way; on an idle one it holds the game to most of its pace.
// make bench prints the pace itself.
constexpr double FEWEST_STEPS_A_SECOND = 48;  // a step every other tick makes 32
constexpr double MOST_STEPS_A_SECOND = 90;    // a step twice a tick makes 128
// A tick that began just before the first sighting, and one whose frame
// was not drawn yet at the second.
constexpr double TICKS_AT_THE_ENDS = 2;

TEST(Play, BallMakesSixtyFourStepsASecond) {
  using Clock = std::chrono::steady_clock;
  struct Sighting {
    // cppcheck-suppress unusedStructMember ; read through the std::optional, which cppcheck does not follow
    int y;
    Clock::time_point before, after;  // the capture began and ended
    // cppcheck-suppress unusedStructMember ; read through the std::optional, as y is
    double waited;  // the game's and its servers' waits for a core so far
  };
  GameSession session;
  ASSERT_TRUE(startWithPaddleAtTheLeft(session));
  const WineRun *wine = session.game().wine();
  std::vector<pid_t> pids{session.game().gamePid(), session.server().pid()};
  if (wine) pids.push_back(wine->serverProcess());
  const auto waited = [&] {
    return std::accumulate(pids.begin(), pids.end(), 0.0,
                           [](double seconds, pid_t pid) { return seconds + runQueueSeconds(pid); });
  };
  // The first fall runs straight down to the right.
  const auto sight = [&](int fromY, int toY) {
    std::optional<Sighting> seen;
    waitUntil(
        [&] {
          const auto before = Clock::now();
          const auto ball = ballCentre(session.capture());
          if (ball && ball->y >= fromY && ball->y <= toY)
            seen = Sighting{ball->y, before, Clock::now(), waited()};
          return seen.has_value();
        },
        PATIENCE, std::chrono::milliseconds(1));
    return seen;
  };
  const auto first = sight(330, 400);
  const auto second = sight(470, 540);
  ASSERT_TRUE(first && second);
  const double steps = (second->y - first->y) / static_cast<double>(STEP_PIXELS_DOWN);
  const std::chrono::duration<double> longest = second->after - first->before;
  const std::chrono::duration<double> shortest = second->before - first->after;
  const double stalled = second->waited - first->waited;
  EXPECT_LE(steps, MOST_STEPS_A_SECOND * longest.count()) << steps << " steps in " << longest.count() << " s";
  EXPECT_GE(steps, FEWEST_STEPS_A_SECOND * (shortest.count() - stalled) - TICKS_AT_THE_ENDS)
      << steps << " steps in " << shortest.count() << " s, " << stalled << " s of it waiting for a core";
}

// Ten seconds into the game the wall moves down a row, its gaps with it,
// and a fresh row comes in at the top.
TEST(Play, WallMovesDownAfterTenSeconds) {
  GameSession session;
  ASSERT_TRUE(session.game().waitForShown(GREETING));
  session.tapKey(XK_space);
  const auto started = std::chrono::steady_clock::now();
  Frame before, after;
  ASSERT_TRUE(keepBallInPlay(
      session,
      [&] {
        Frame frame = session.capture();
        const int rows = brickRows(frame);
        if (rows == 10)
          before = std::move(frame);
        else if (rows == 11)
          after = std::move(frame);
        return rows == 11;
      },
      std::chrono::seconds(30)));
  const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - started;
  // Whole seconds of calendar time: ten of them pass in nine to ten, and a
  // slow machine adds a little; a row feed off its interval would not.
  EXPECT_GE(waited.count(), 9.0);
  EXPECT_LE(waited.count(), 20.0);
  ASSERT_EQ(brickRows(before), 10);
  EXPECT_FALSE(blackCells(before, 10).empty());

  for (int column = 0; column < GRID_COLUMNS; ++column) {
    const auto fresh = cellColour(after, 0, column);
    EXPECT_TRUE(fresh && *fresh != BLACK) << "fresh brick " << column;
  }
  for (int row = 0; row < 10; ++row)
    for (int column = 0; column < GRID_COLUMNS; ++column) {
      const auto was = cellColour(before, row, column);
      const auto is = cellColour(after, row + 1, column);
      ASSERT_TRUE(was && is);
      // The ball may knock out a brick between the two frames; a gap stays.
      if (*was == BLACK) {
        EXPECT_EQ(*is, BLACK) << "gap " << row << "," << column << " was filled";
      } else if (*is != BLACK) {
        EXPECT_EQ(*is, *was) << "brick " << row << "," << column << " changed colour";
      }
    }
}

// What the terminal shows, whichever way the console clears it: every score
// line on an emptied screen, in order, from the first on.
TEST(Play, ScoreLinesComeOnAnEmptiedConsole) {
  GameSession session;
  ASSERT_TRUE(session.game().waitForShown(GREETING));
  session.tapKey(XK_space);
  const std::size_t greeted = shownAs(GREETING).size();
  ASSERT_TRUE(keepBallInPlay(session, [&] {
    return readShownScoreLines(session.game().shown(), greeted).last >= 5;
  })) << session.game().shown();
  const std::string &shown = session.game().shown();
  ASSERT_EQ(shown.compare(0, greeted, shownAs(GREETING)), 0);
  const ScoreLines lines = readShownScoreLines(shown, greeted);
  // Whatever follows is the next line on its way.
  const std::string next = CLEARED + shownAs(scoreLine(lines.last + 1));
  EXPECT_TRUE(startsPart(shown.substr(lines.end), next)) << shown;
}

// The bytes, where the terminal gets them as written: the clear is the one
// the terminal's description gives; none on a terminal that cannot clear,
// and ANSI's on one of a type no description names.
struct TerminalCase {
  const char *name;
  const char *term;
  std::optional<std::string> clear;  // none: the one the description gives
};

void PrintTo(const TerminalCase &c, std::ostream *out) { *out << c.name; }

const TerminalCase TERMINALS[] = {
    {"xterm", "xterm", std::nullopt},
    {"linux", "linux", std::nullopt},
    {"dumb", "dumb", ""},
    {"unknown", "ziegbar-no-such-terminal", "\033[H\033[2J"},
};

class ScoreLinesOn : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(ScoreLinesOn, EachComesOnAnEmptiedScreen) {
  const TerminalCase &c = GetParam();
  const std::string clear = c.clear ? *c.clear : clearSequence(c.term);
  ASSERT_TRUE(c.clear || !clear.empty()) << "no clear sequence for " << c.term;
  GameOptions options;
  options.term = c.term;
  GameSession session(options);
  ASSERT_TRUE(session.game().waitForConsole(GREETING));
  session.tapKey(XK_space);
  ASSERT_TRUE(keepBallInPlay(session, [&] {
    return readScoreLines(session.game().console(), GREETING.size(), clear).last >= 5;
  })) << session.game().console();
  const std::string &console = session.game().console();
  ASSERT_EQ(console.compare(0, GREETING.size(), GREETING), 0);
  const ScoreLines lines = readScoreLines(console, GREETING.size(), clear);
  // Whatever follows is the next line on its way.
  EXPECT_TRUE(startsPart(console.substr(lines.end), clear + scoreLine(lines.last + 1))) << console;
}

INSTANTIATE_TEST_SUITE_P(Terminals, ScoreLinesOn, ::testing::ValuesIn(TERMINALS),
                         [](const ::testing::TestParamInfo<TerminalCase> &info) {
                           return std::string(info.param.name);
                         });

}  // namespace
