// The browser's graphics library has neither polygons nor double vertices,
// and every call into it costs: a frame's shapes gather in one buffer, each
// as the triangles of its fan from float copies of its vertices, with its
// colour at every vertex, and the whole frame is drawn in one call.

#include "platform/web/fill.h"

#include <GLES2/gl2.h>

#include <vector>

#include "platform/system.h"

namespace {

// A flat colour as fixed-function GL on WebGL draws it: the position as it
// is, the colour passed along at medium precision, so every pixel comes out
// as the desktop pipeline's does.
const char VERTEX_SHADER[] =
    "attribute vec2 position;\n"
    "attribute vec4 colour;\n"
    "varying vec4 shade;\n"
    "void main() {\n"
    "  gl_Position = vec4(position, 0.0, 1.0);\n"
    "  shade = colour;\n"
    "}\n";
const char FRAGMENT_SHADER[] =
    "precision mediump float;\n"
    "varying vec4 shade;\n"
    "void main() { gl_FragColor = shade; }\n";

constexpr GLuint POSITION = 0;
constexpr GLuint COLOUR = 1;
constexpr int POSITION_FLOATS = 2;
constexpr int COLOUR_FLOATS = 4;
constexpr int VERTEX_FLOATS = POSITION_FLOATS + COLOUR_FLOATS;

float colour[COLOUR_FLOATS] = {1.0f, 1.0f, 1.0f, 1.0f};
const double (*source)[2] = nullptr;
// The frame's vertices so far; it keeps its room from frame to frame.
std::vector<GLfloat> frame;
bool readyToDraw = false;

GLuint compiled(GLenum type, const char *text) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

// Once, in the context the toolkit made: nothing else draws in it, so the
// program, the buffer and the vertex layout stay bound for good.
void prepareToDraw() {
  const GLuint program = glCreateProgram();
  glAttachShader(program, compiled(GL_VERTEX_SHADER, VERTEX_SHADER));
  glAttachShader(program, compiled(GL_FRAGMENT_SHADER, FRAGMENT_SHADER));
  glBindAttribLocation(program, POSITION, "position");
  glBindAttribLocation(program, COLOUR, "colour");
  glLinkProgram(program);
  glUseProgram(program);

  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = VERTEX_FLOATS * sizeof(GLfloat);
  glVertexAttribPointer(POSITION, POSITION_FLOATS, GL_FLOAT, GL_FALSE, stride, nullptr);
  glVertexAttribPointer(COLOUR, COLOUR_FLOATS, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void *>(POSITION_FLOATS * sizeof(GLfloat)));
  glEnableVertexAttribArray(POSITION);
  glEnableVertexAttribArray(COLOUR);
  readyToDraw = true;
}

void addVertex(const double (&vertex)[2]) {
  frame.push_back(static_cast<GLfloat>(vertex[0]));
  frame.push_back(static_cast<GLfloat>(vertex[1]));
  frame.insert(frame.end(), colour, colour + COLOUR_FLOATS);
}

}  // namespace

void beginShapes(const double (*vertices)[2]) { source = vertices; }

// The fan's triangles in the fan's order: the first vertex, then each
// neighbouring pair.
void fillShape(int count) {
  for (int i = 1; i + 1 < count; ++i) {
    addVertex(source[0]);
    addVertex(source[i]);
    addVertex(source[i + 1]);
  }
}

void endShapes() { source = nullptr; }

void setShapeColour(float red, float green, float blue, float alpha) {
  colour[0] = red;
  colour[1] = green;
  colour[2] = blue;
  colour[3] = alpha;
}

void drawFrameShapes() {
  if (frame.empty()) return;
  if (!readyToDraw) prepareToDraw();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.size() * sizeof(GLfloat)), frame.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.size() / VERTEX_FLOATS));
  frame.clear();
}
