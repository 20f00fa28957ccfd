#include "game/ball.h"

#include "game/dimensions.h"
#include "game/platform.h"
#include "game/state.h"

namespace {

const double R = BALL_RADIUS;  // widened unchanged, not the double 0.02

bool overPaddle() { return ballX + R > paddleLeft && ballX - R < paddleRight; }

// At most one of these applies; once the ball is in the paddle band the
// paddle's sides are not looked at, whether the top caught it or not.
void bounceOffTopOrPaddle() {
  const double lowest = ballY - R;
  if (ballY > FIELD_SIZE) {
    ballDY = -ballDY;
  } else if (lowest < PADDLE_HEIGHT && lowest > PADDLE_BAND_FLOOR && ballDY < 0) {
    if (overPaddle()) ballDY = -ballDY;
  } else if (lowest < PADDLE_BAND_FLOOR) {
    if (overPaddle()) ballDX = -ballDX;
  }
}

void reportGameOver() {
  consolePrint(" \n");
  consolePrint("  GAME OVER \n");
  consolePrint(" \n");
  consolePrint("%d PUNKTE ! \n", score);
  consolePrint(" \n");
  consolePrint(" LEERTASTE zum neu starten druecken.");
}

void bounceOffSides() {
  if (ballX + R > FIELD_SIZE || ballX - R < 0.0) ballDX = -ballDX;
}

}  // namespace

void stepBall() {
  if (clockMillis() == lastClock) return;
  lastClock = clockMillis();

  ballX = ballX + ballDX;
  ballY = ballY + ballDY;

  bounceOffTopOrPaddle();

  // A lost ball freezes the game, but this step still runs to its end.
  if (ballY < 0.0) {
    reportGameOver();
    removeIdle();
  }

  bounceOffSides();
  requestFrame();
}
