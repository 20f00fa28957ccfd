// The browser's graphics library has neither polygons nor double vertices:
// each shape goes as a triangle fan of float copies of its vertices.

#include <GL/gl.h>

#include <algorithm>

#include "platform/system.h"

namespace {

constexpr int MOST_VERTICES = 8;  // the ball's outline

const double (*source)[2] = nullptr;
float copies[MOST_VERTICES][2];

}  // namespace

void beginShapes(const double (*vertices)[2]) {
  source = vertices;
  glEnableClientState(GL_VERTEX_ARRAY);
}

void fillShape(int count) {
  const int copied = std::min(count, MOST_VERTICES);
  for (int i = 0; i < copied; ++i) {
    copies[i][0] = static_cast<float>(source[i][0]);
    copies[i][1] = static_cast<float>(source[i][1]);
  }
  // Set again for every shape: the emulation takes an unchanged pointer for
  // unchanged vertices and draws the first shape over and over.
  glVertexPointer(2, GL_FLOAT, 0, copies);
  glDrawArrays(GL_TRIANGLE_FAN, 0, copied);
}

void endShapes() {
  glDisableClientState(GL_VERTEX_ARRAY);
  source = nullptr;
}
