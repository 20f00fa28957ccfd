#pragma once

// From the first repaint on, the canvas has as many pixels as it shows on
// the device, at any size of the page and any zoom, and the graphics
// library draws on all of them.
void followCanvasSize();
