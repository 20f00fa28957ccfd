#include "game/bricks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fake_platform.h"
#include "game/dimensions.h"
#include "game/state.h"

namespace {

class Bricks : public ::testing::Test {
 protected:
  void SetUp() override { resetWorld(); }
};

// A cell whose fields tell where it came from.
Brick marked(int row, int column) { return Brick{1, row * 0.01f, column * 0.1f, 0.5f, 1.0f}; }

bool same(const Brick &a, const Brick &b) {
  return a.alive == b.alive && a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

TEST_F(Bricks, CellsLieRowByRow) {
  EXPECT_EQ(&cellAt(0, 0), &bricks[0]);
  EXPECT_EQ(&cellAt(0, 9), &bricks[9]);
  EXPECT_EQ(&cellAt(1, 0), &bricks[10]);
  EXPECT_EQ(&cellAt(49, 9), &bricks[499]);
}

TEST_F(Bricks, RowIsDueTenSecondsAfterTheStamp) {
  const struct {
    const char *name;
    std::time_t stamp, now, expect;
  } cases[] = {
      {"first call of a run", 0, 1'700'000'000, 1'700'000'000},
      {"nine seconds later", 1000, 1009, 1000},
      {"ten seconds later", 1000, 1010, 1010},
      {"after a long stall: the time read now", 1000, 5000, 5000},
      {"clock set back", 1000, 400, 1000},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    world.calendar = c.now;
    EXPECT_EQ(rowDue(c.stamp), c.expect);
  }
}

// The rows in play move down by one; the top row keeps its old fields until
// the brick pass refills it, and rows beyond those in play stay as they
// are. With the grid full, or one row short of it, the bottom row's
// bricks fall off.
TEST_F(Bricks, PushMovesTheRowsInPlayDownAndMarksTheTopRow) {
  for (int rows : {3, GRID_ROWS - 1, GRID_ROWS}) {
    SCOPED_TRACE(testing::Message() << rows << " rows in play");
    resetWorld();
    rowCount = rows;
    for (int row = 0; row < GRID_ROWS; ++row)
      for (int column = 0; column < GRID_COLUMNS; ++column) cellAt(row, column) = marked(row, column);
    cellAt(1, 4).alive = 0;  // a gap the ball made

    pushRow();

    const int lastMoved = std::min(rows, GRID_ROWS - 1);
    for (int column = 0; column < GRID_COLUMNS; ++column) {
      SCOPED_TRACE(testing::Message() << "column " << column);
      Brick top = marked(0, column);
      top.alpha = 0.0f;
      EXPECT_TRUE(same(cellAt(0, column), top));
      for (int row = 1; row <= lastMoved; ++row) {
        Brick was = marked(row - 1, column);
        if (row == 2 && column == 4) was.alive = 0;  // the gap moves down with its row
        EXPECT_TRUE(same(cellAt(row, column), was)) << "row " << row;
      }
      for (int row = lastMoved + 1; row < GRID_ROWS; ++row)
        EXPECT_TRUE(same(cellAt(row, column), marked(row, column))) << "row " << row;
    }
    EXPECT_EQ(world.frameRequests, 1);
  }
}

}  // namespace
