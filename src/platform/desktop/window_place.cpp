#include "platform/desktop/window_place.h"

#include <algorithm>

namespace {

// The start of a span of `length` moved the least so that it lies within
// [`freeStart`, `freeStart` + `freeLength`); its start wins where it cannot.
int keepSpanInside(int start, int length, int freeStart, int freeLength) {
  const int latest = freeStart + freeLength - length;
  return std::max(std::min(start, latest), freeStart);
}

// How much of [`start`, `start` + `length`) lies in [`otherStart`, `otherStart` + `otherLength`).
int spanOverlap(int start, int length, int otherStart, int otherLength) {
  return std::max(0, std::min(start + length, otherStart + otherLength) - std::max(start, otherStart));
}

bool overlaps(const ScreenRect &a, const ScreenRect &b) {
  return spanOverlap(a.x, a.width, b.x, b.width) > 0 && spanOverlap(a.y, a.height, b.y, b.height) > 0;
}

// Along one axis, the end of the free span where a span of `length` shares
// the least with the window's. A tie goes to the start: the top, where the
// bricks are, rather than the paddle's rows at the bottom.
int leastOverlapStart(int length, int freeStart, int freeLength, int windowStart, int windowLength) {
  const int lastStart = freeStart + freeLength - length;
  const int atStart = spanOverlap(freeStart, length, windowStart, windowLength);
  const int atEnd = spanOverlap(lastStart, length, windowStart, windowLength);
  return atEnd < atStart ? lastStart : freeStart;
}

}  // namespace

ScreenRect keepInside(const ScreenRect &window, const ScreenRect &free) {
  ScreenRect placed = window;
  placed.x = keepSpanInside(window.x, window.width, free.x, free.width);
  placed.y = keepSpanInside(window.y, window.height, free.y, free.height);
  return placed;
}

ScreenRect placeBeside(const ScreenRect &free, const ScreenRect &window, int wantedWidth, int wantedHeight) {
  const int width = std::min(wantedWidth, free.width);
  const int height = std::min(wantedHeight, free.height);
  const ScreenRect sides[] = {
      {window.x + window.width, window.y, width, height},   // right
      {window.x - width, window.y, width, height},          // left
      {window.x, window.y + window.height, width, height},  // below
      {window.x, window.y - height, width, height},         // above
  };
  for (const ScreenRect &side : sides) {
    const ScreenRect placed = keepInside(side, free);
    if (!overlaps(placed, window)) return placed;
  }
  // The overlap is the product of the two axes' overlaps, so each axis is
  // chosen on its own; a span's overlap is least at an end of the free span.
  return ScreenRect{leastOverlapStart(width, free.x, free.width, window.x, window.width),
                    leastOverlapStart(height, free.y, free.height, window.y, window.height), width, height};
}
