#pragma once

#include <ctime>

#include "game/dimensions.h"

// One cell of the brick grid. alpha 0 marks a cell that the next brick pass
// gives a fresh brick; only alive == 1 counts as a standing brick.
struct Brick {
  int alive;
  float red;
  float green;
  float blue;
  float alpha;
};

// Row by row from the top: cell (row, column) is bricks[row * GRID_COLUMNS + column].
extern Brick bricks[GRID_ROWS * GRID_COLUMNS];

Brick &cellAt(int row, int column);

// Empties every cell and marks it for a fresh brick.
void clearBricks();

// The time of now when a row is due since stamp, else stamp itself.
std::time_t rowDue(std::time_t stamp);

// Moves the rows in play down by one and marks row 0 for fresh bricks. On a
// full grid the bottom row, far out of the ball's reach, falls off.
void pushRow();

// The row feed, run before every ball step: when a row is due, pushes it
// and brings it into play, up to the grid's capacity.
void feedRows();
