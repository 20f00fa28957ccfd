#include "game/start.h"

#include "game/bricks.h"
#include "game/dimensions.h"
#include "game/platform.h"
#include "game/state.h"

// The displacement, the row stamp, the paddle and the clock are left alone:
// a new game goes on in the direction the ball last had, and the row feed
// keeps its rhythm across games.
void startGame() {
  clearBricks();
  score = 0;
  rowCount = START_ROWS;
  ballX = 1.0;
  ballY = 1.0;
  installIdle();
}
