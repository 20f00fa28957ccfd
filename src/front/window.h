#pragma once

// Where the window opens, in screen pixels.
constexpr int WINDOW_X = 300;
constexpr int WINDOW_Y = 200;

// The pointer's place across the window maps onto the paddle's left edge:
// field units across the whole window width, and the shift applied.
constexpr double MOUSE_SCALE = 1.72;
constexpr double MOUSE_OFFSET = 0.01;
