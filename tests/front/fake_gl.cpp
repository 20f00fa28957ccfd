/*
 * Defines the OpenGL and GLUT functions the game calls, so its drawing ends up in the shared
 * graphics record instead of a window. The colour and vertex array calls only update the state
 * kept here. glDrawArrays combines that state into one DrawCall for the tests to inspect.
 */
#include "fake_gl.h"

#include <GL/freeglut.h>

FakeGraphics graphics;

namespace {

float currentColour[4];
const GLdouble *vertexArray = nullptr;
bool vertexArrayEnabled = false;

void note(const char *call) {
  if (graphics.recording) graphics.calls.push_back(call);
}

}  // namespace

void resetGraphics() {
  // A fresh value also restores the default width of 800 and turns recording back on.
  graphics = FakeGraphics{};
  vertexArray = nullptr;
  vertexArrayEnabled = false;
}

extern "C" {

void glClear(GLbitfield) { note("glClear"); }

void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  note("glColor4f");
  currentColour[0] = red;
  currentColour[1] = green;
  currentColour[2] = blue;
  currentColour[3] = alpha;
}

void glEnableClientState(GLenum array) {
  note("glEnableClientState");
  if (array == GL_VERTEX_ARRAY) vertexArrayEnabled = true;
}

void glDisableClientState(GLenum array) {
  note("glDisableClientState");
  if (array == GL_VERTEX_ARRAY) vertexArrayEnabled = false;
}

// Only what the game uses is accepted: two doubles per vertex, packed.
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer) {
  note("glVertexPointer");
  // Only the caller's pointer is kept, so the array must outlive the draw. Another layout stores
  // null, and the draw is then recorded without vertices.
  vertexArray =
      size == 2 && type == GL_DOUBLE && stride == 0 ? static_cast<const GLdouble *>(pointer) : nullptr;
}

// The vertices are read at the moment of drawing, as a real context does.
void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  note("glDrawArrays");
  // With recording off, the vertices are not even read.
  if (!graphics.recording) return;
  DrawCall draw{mode, {currentColour[0], currentColour[1], currentColour[2], currentColour[3]}, {}};
  if (vertexArrayEnabled && vertexArray != nullptr)
    for (GLsizei i = first; i < first + count; ++i)
      draw.vertices.push_back({vertexArray[2 * i], vertexArray[2 * i + 1]});
  graphics.draws.push_back(draw);
}

void glutSwapBuffers() { note("glutSwapBuffers"); }

int glutGet(GLenum query) {
  note("glutGet");
  return query == GLUT_WINDOW_WIDTH ? graphics.windowWidth : 0;
}

}  // extern "C"
