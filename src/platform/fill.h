#pragma once

// How a filled convex shape reaches the graphics library. The game computes
// its vertices, and hits bricks with them, in double precision everywhere;
// each system hands them over in the form its library draws.

// From now on shapes are read from `vertices`, two doubles (x, y) a vertex.
void beginShapes(const double (*vertices)[2]);
// Fills the first `count` vertices as they are now, in the current colour.
void fillShape(int count);
// No more shapes from the vertices.
void endShapes();
