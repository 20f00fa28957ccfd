#include "game/bricks.h"

#include <gtest/gtest.h>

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
  struct {
    const char *name;
    std::time_t stamp, now, expect;
  } cases[] = {
      {"first call of a run", 0, 1'700'000'000, 1'700'000'000},
      {"the stamp's own second", 1000, 1000, 1000},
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

TEST_F(Bricks, PushMovesRowsDownAndMarksTheTopRow) {
  rowCount = 3;
  for (int row = 0; row < GRID_ROWS; ++row)
    for (int column = 0; column < GRID_COLUMNS; ++column) cellAt(row, column) = marked(row, column);
  cellAt(1, 4).alive = 0;  // a gap the ball made

  pushRow();

  for (int column = 0; column < GRID_COLUMNS; ++column) {
    SCOPED_TRACE(column);
    // The top row keeps its old fields until the brick pass refills it.
    Brick top = marked(0, column);
    top.alpha = 0.0f;
    EXPECT_TRUE(same(cellAt(0, column), top));
    EXPECT_TRUE(same(cellAt(1, column), marked(0, column)));
    Brick second = marked(1, column);
    if (column == 4) second.alive = 0;  // the gap moves down with its row
    EXPECT_TRUE(same(cellAt(2, column), second));
    EXPECT_TRUE(same(cellAt(3, column), marked(2, column)));
    EXPECT_TRUE(same(cellAt(4, column), marked(4, column)));  // beyond the rows in play
  }
  EXPECT_EQ(world.frameRequests, 1);
}

TEST_F(Bricks, FullGridDropsItsBottomRow) {
  rowCount = GRID_ROWS;
  for (int row = 0; row < GRID_ROWS; ++row)
    for (int column = 0; column < GRID_COLUMNS; ++column) cellAt(row, column) = marked(row, column);

  pushRow();

  for (int column = 0; column < GRID_COLUMNS; ++column) {
    SCOPED_TRACE(column);
    EXPECT_TRUE(same(cellAt(GRID_ROWS - 1, column), marked(GRID_ROWS - 2, column)));
    EXPECT_TRUE(same(cellAt(1, column), marked(0, column)));
    EXPECT_EQ(cellAt(0, column).alpha, 0.0f);
  }
}

}  // namespace
