#include "platform/window_place.h"

#include <algorithm>

namespace {

// The start of a span of `length` moved the least so that it lies within
// [`freeStart`, `freeStart` + `freeLength`); its start wins where it cannot.
int keepSpanInside(int start, int length, int freeStart, int freeLength) {
  const int latest = freeStart + freeLength - length;
  return std::max(std::min(start, latest), freeStart);
}

}  // namespace

ScreenRect keepInside(const ScreenRect &window, const ScreenRect &free) {
  ScreenRect placed = window;
  placed.x = keepSpanInside(window.x, window.width, free.x, free.width);
  placed.y = keepSpanInside(window.y, window.height, free.y, free.height);
  return placed;
}
