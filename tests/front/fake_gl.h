#pragma once

#include <GL/gl.h>

#include <string>
#include <vector>

// What the front end handed to the graphics library and the toolkit,
// recorded in place of a real context.
struct Vertex {
  double x, y;
};

struct DrawCall {
  GLenum mode;
  float colour[4];
  std::vector<Vertex> vertices;
};

struct FakeGraphics {
  std::vector<std::string> calls;  // function names in the order called
  std::vector<DrawCall> draws;
  int windowWidth = 800;  // what the toolkit reports as the width
  bool recording = true;  // off: calls take effect but are not kept, for long runs
};

extern FakeGraphics graphics;

void resetGraphics();
