#include <gtest/gtest.h>

#include <cstddef>
#include <ctime>
#include <vector>

#include "fake_platform.h"
#include "game/bricks.h"
#include "game/dimensions.h"
#include "game/start.h"
#include "game/state.h"

namespace {

class RowFeed : public ::testing::Test {
 protected:
  void SetUp() override { resetWorld(); }
};

enum Action { START, FEED };

struct Moment {
  Action action;
  std::time_t now;
  int expectRows;
  std::time_t expectStamp;
};

struct FeedRun {
  const char *name;
  std::vector<Moment> moments;  // read top to bottom
};

const FeedRun RUNS[] = {
    {"the first game pushes at once, then every ten seconds",
     {
         {START, 1000, 9, 0},
         {FEED, 1000, 10, 1000},
         {FEED, 1000, 10, 1000},
         {FEED, 1009, 10, 1000},
         {FEED, 1010, 11, 1010},
         {FEED, 1019, 11, 1010},
         {FEED, 1020, 12, 1020},
     }},
    {"a restart keeps the rhythm",
     {
         {START, 1000, 9, 0},
         {FEED, 1000, 10, 1000},
         // restarted soon: nine rows until ten seconds after the last push
         {START, 1004, 9, 1000},
         {FEED, 1004, 9, 1000},
         {FEED, 1010, 10, 1010},
         // restarted later, after the game was over: the tenth row at once
         {START, 1050, 9, 1010},
         {FEED, 1050, 10, 1050},
     }},
    {"stalls are not made up, and a clock set back waits",
     {
         {START, 1000, 9, 0},
         {FEED, 1000, 10, 1000},
         // a stall of a minute: one row, stamped with the time read then
         {FEED, 1060, 11, 1060},
         {FEED, 1061, 11, 1060},
         // calendar set back an hour: nothing until ten seconds past the stamp
         {FEED, 1060 - 3600, 11, 1060},
         {FEED, 1069, 11, 1060},
         {FEED, 1070, 12, 1070},
     }},
};

void play(const FeedRun &run) {
  resetWorld();
  for (std::size_t i = 0; i < run.moments.size(); ++i) {
    const Moment &m = run.moments[i];
    SCOPED_TRACE(testing::Message() << "moment " << i << " at " << m.now);
    world.calendar = m.now;
    if (m.action == START)
      startGame();
    else
      feedRows();
    ASSERT_EQ(rowCount, m.expectRows);
    ASSERT_EQ(rowStamp, m.expectStamp);
  }
}

TEST_F(RowFeed, PushesTenSecondsOfCalendarTimeAfterTheLastPush) {
  for (const FeedRun &run : RUNS) {
    SCOPED_TRACE(run.name);
    play(run);
  }
}

TEST_F(RowFeed, LongGameStaysInsideTheGrid) {
  world.calendar = 1000;
  startGame();
  for (int push = 0; push < 3 * GRID_ROWS; ++push) {
    world.calendar += 10;
    feedRows();
    ASSERT_LE(rowCount, GRID_ROWS);
  }
  EXPECT_EQ(rowCount, GRID_ROWS);
  EXPECT_EQ(rowStamp, world.calendar);
}

}  // namespace
