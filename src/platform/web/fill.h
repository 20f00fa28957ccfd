#pragma once

// The frame's shapes, gathered by fillShape, go to the browser's graphics
// library when the frame is done.

// The colour of the shapes filled from now on.
void setShapeColour(float red, float green, float blue, float alpha);
// Draws every shape filled since the last call, in one go.
void drawFrameShapes();
