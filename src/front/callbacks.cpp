/*
 * Drawing is part of the game here: onIdle moves the ball, but its brick hits are found while
 * onDisplay draws.
 */
#include "front/callbacks.h"

#include <GL/glut.h>

#include "front/brick_pass.h"
#include "front/draw.h"
#include "front/window.h"
#include "game/ball.h"
#include "game/bricks.h"
#include "game/platform.h"
#include "game/start.h"
#include "game/state.h"

void onDisplay() {
  glClear(GL_COLOR_BUFFER_BIT);
  brickPass(rowCount);
  drawPaddle(paddleX);
  drawBall(ballX, ballY);
  glutSwapBuffers();
  // onMouseMove divides by this, so a resize counts from the next frame on.
  windowWidth = glutGet(GLUT_WINDOW_WIDTH);
}

void onIdle() {
  feedRows();
  stepBall();
}

void onKey(unsigned char key, int, int) {
  requestFrame();
  if (key == ' ') startGame();
}

// A width of 0 would divide by zero; the paddle then stays where it is.
void onMouseMove(int x, int) {
  // At a width of 800, x = 400 gives 0.86 - 0.01 = 0.85.
  if (windowWidth != 0) paddleX = static_cast<float>(x * MOUSE_SCALE / windowWidth - MOUSE_OFFSET);
  requestFrame();
}
