/*
 * Draws paddle and ball as single filled polygons, shifting field coordinates by -1 into the view.
 * drawPaddle also leaves its edges in shared state, where stepBall tests the ball against them, so
 * the ball meets the paddle as last drawn, not as last moved.
 */
#include "front/draw.h"

#include <GL/gl.h>

#include "game/dimensions.h"
#include "game/state.h"
#include "platform/system.h"

namespace {

struct Colour {
  float red, green, blue, alpha;
};

const Colour PADDLE_COLOUR{0.7f, 0.7f, 1.0f, 1.0f};
const Colour BALL_COLOUR{1.0f, 1.0f, 1.0f, 1.0f};

// Diagonals at 0.7 rather than 0.7071: the ball's look, kept as it is.
const double BALL_OUTLINE[8][2] = {{0, 1},  {-0.7, 0.7}, {-1, 0}, {-0.7, -0.7},
                                   {0, -1}, {0.7, -0.7}, {1, 0},  {0.7, 0.7}};

void fillPolygon(const Colour &colour, const double (*vertices)[2], int count) {
  glColor4f(colour.red, colour.green, colour.blue, colour.alpha);
  // fillShape gets only a count; the corners come from the array handed over here.
  beginShapes(vertices);
  fillShape(count);
  endShapes();
}

}  // namespace

void drawPaddle(float px) {
  const double left = -1.0 + px;
  const double bottom = -1.0;
  const double top = -1.0 + PADDLE_HEIGHT;
  const double vertices[4][2] = {
      {left + 0.0, bottom}, {left + 0.0, top}, {left + PADDLE_WIDTH, top}, {left + PADDLE_WIDTH, bottom}};
  // Back in field units: px = 0.85 puts the edge at -0.15 in the view and records 0.85.
  paddleLeft = vertices[0][0] + 1.0;
  paddleRight = vertices[2][0] + 1.0;
  fillPolygon(PADDLE_COLOUR, vertices, 4);
}

void drawBall(double x, double y) {
  const double r = BALL_RADIUS;
  double vertices[8][2];
  for (int i = 0; i < 8; ++i) {
    vertices[i][0] = (x - 1.0) + r * BALL_OUTLINE[i][0];
    vertices[i][1] = (y - 1.0) + r * BALL_OUTLINE[i][1];
  }
  fillPolygon(BALL_COLOUR, vertices, 8);
}
