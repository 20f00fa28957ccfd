#pragma once

// A rectangle of screen pixels: its top left corner, y growing down, and
// its size.
struct ScreenRect {
  int x = 0, y = 0;
  int width = 0, height = 0;
};
