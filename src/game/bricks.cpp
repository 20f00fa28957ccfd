/*
 * Keeps the brick grid in one flat array and lets it grow from the top: feedRows asks rowDue for a
 * stamp, and only a changed one shifts the rows and raises rowCount.
 */
#include "game/bricks.h"

#include <algorithm>
#include <ctime>
#include <iterator>

#include "game/platform.h"
#include "game/state.h"

Brick bricks[GRID_ROWS * GRID_COLUMNS];

Brick &cellAt(int row, int column) { return bricks[row * GRID_COLUMNS + column]; }

void clearBricks() { std::fill(std::begin(bricks), std::end(bricks), Brick{0, 0.0f, 0.0f, 0.0f, 0.0f}); }

std::time_t rowDue(std::time_t stamp) {
  const std::time_t now = calendarSeconds();
  // The new stamp is now itself, so a long pause brings one row, not several.
  return std::difftime(now, stamp) >= ROW_INTERVAL ? now : stamp;
}

void pushRow() {
  const int lastKept = std::min(rowCount, GRID_ROWS - 1) - 1;
  // Bottom up, so each row is copied before it is overwritten.
  for (int row = lastKept; row >= 0; --row) {
    for (int column = 0; column < GRID_COLUMNS; ++column) cellAt(row + 1, column) = cellAt(row, column);
  }
  for (int column = 0; column < GRID_COLUMNS; ++column) cellAt(0, column).alpha = 0.0f;
  requestFrame();
}

void feedRows() {
  const std::time_t stamp = rowStamp;
  rowStamp = rowDue(rowStamp);
  if (rowStamp == stamp) return;
  pushRow();
  if (rowCount < GRID_ROWS) rowCount = rowCount + 1;
}
