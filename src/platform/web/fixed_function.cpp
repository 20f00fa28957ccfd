// The few calls of the desktop's fixed-function graphics and toolkit that
// the front end makes and the browser's WebGL does without: the current
// colour is the web side's own, and a frame is done when its buffers are
// swapped (the browser shows it when the callback returns). The rest, the
// clear and its colour, WebGL has as they are.

#include <GL/glut.h>

#include "platform/web/fill.h"

void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  setShapeColour(red, green, blue, alpha);
}

void glutSwapBuffers() { drawFrameShapes(); }
