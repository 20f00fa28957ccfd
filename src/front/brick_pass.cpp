#include "front/brick_pass.h"

#include <GL/gl.h>

#include <random>

#include "game/bricks.h"
#include "game/dimensions.h"
#include "game/platform.h"
#include "game/state.h"
#include "platform/system.h"

namespace {

// The cell's outline from its top left corner; the pitch of the grid is
// the third corner.
const double CELL_OUTLINE[4][2] = {{0, 0}, {0, BRICK_HEIGHT}, {BRICK_WIDTH, BRICK_HEIGHT}, {BRICK_WIDTH, 0}};

const double R = BALL_RADIUS;

std::minstd_rand colourSource;

float randomComponent() { return static_cast<float>(colourSource() % 100 * 0.01); }

void refill(Brick &cell) {
  cell.alive = 1;
  cell.red = randomComponent();
  cell.green = randomComponent();
  cell.blue = randomComponent();
  cell.alpha = 1.0f;
}

bool between(double low, double value, double high) { return low <= value && value <= high; }

// The ball's leading point in each direction is tested against the brick's
// outline, bounds included, in view coordinates.
void hitTests(Brick &cell, const double (*outline)[2]) {
  const double left = outline[0][0];
  const double right = outline[2][0];
  const double top = outline[0][1];
  const double bottom = outline[2][1];
  const double bx = ballX - 1.0;
  const double by = ballY - 1.0;

  const double leadingY = ballDY > 0 ? by + R : by - R;
  if (between(left, bx, right) && between(bottom, leadingY, top)) {
    cell.alive = 0;
    scoreBrick();
    ballDY = -ballDY;
  }

  // Made even when the brick has just gone: a corner hit scores twice.
  const double leadingX = ballDX > 0 ? bx + R : bx - R;
  if (between(left, leadingX, right) && between(bottom, by, top)) {
    cell.alive = 0;
    scoreBrick();
    ballDX = -ballDX;
  }
}

}  // namespace

void brickPass(int rows) {
  double outline[4][2];
  beginShapes(outline);
  colourSource.seed(tickCount());

  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < GRID_COLUMNS; ++j) {
      Brick &cell = cellAt(i, j);
      if (cell.alpha == 0.0f) refill(cell);
      if (cell.alive != 1) continue;

      glColor4f(cell.red, cell.green, cell.blue, cell.alpha);
      for (int k = 0; k < 4; ++k) {
        outline[k][0] = (j * BRICK_WIDTH - 1.0) + CELL_OUTLINE[k][0];
        outline[k][1] = (1.0 - i * BRICK_HEIGHT) - CELL_OUTLINE[k][1];
      }
      hitTests(cell, outline);
      // A brick knocked out just now is still seen in this frame.
      fillShape(4);
    }
  }

  endShapes();
}

void scoreBrick() {
  score = score + 1;
  consoleClear();
  consolePrint(" \n");
  consolePrint("  %d PUNKTE ! \n", score);
}
