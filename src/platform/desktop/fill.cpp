// A desktop library takes the doubles as they are and fills a polygon.

#include <GL/gl.h>

#include "platform/system.h"

void beginShapes(const double (*vertices)[2]) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_DOUBLE, 0, vertices);
}

void fillShape(int count) { glDrawArrays(GL_POLYGON, 0, count); }

void endShapes() { glDisableClientState(GL_VERTEX_ARRAY); }
