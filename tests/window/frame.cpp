/*
 * Finds pixels of a colour in a captured frame and turns rectangles and colours into text for
 * failure messages. Counting and bounding share one walk, which clips the rectangle to the frame
 * and hands each pixel near enough to the wanted colour to a callback. No state is kept between
 * calls.
 */
#include "frame.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Clipping keeps Frame::at, which checks no bounds, inside the pixels. In an 800 pixel wide frame,
// x -5 with width 10 becomes x 0 with width 5; x 900 gives right 800, and the negative width
// becomes 0.
Rect clipped(const Frame &frame, const Rect &rect) {
  const int left = std::max(rect.x, 0);
  const int top = std::max(rect.y, 0);
  const int right = std::min(rect.x + rect.width, frame.width);
  const int bottom = std::min(rect.y + rect.height, frame.height);
  return Rect{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

template <typename Visit>
void forEachMatch(const Frame &frame, const Rect &rect, Rgb colour, int tolerance, Visit visit) {
  const Rect area = clipped(frame, rect);
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x)
      if (near(frame.at(x, y), colour, tolerance)) visit(x, y);
}

}  // namespace

std::string describe(const Rect &r) {
  return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
         std::to_string(r.y);
}

std::string describe(Rgb colour) {
  return "(" + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
         std::to_string(colour.blue) + ")";
}

bool near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

int countPixels(const Frame &frame, const Rect &rect, Rgb colour, int tolerance) {
  int count = 0;
  forEachMatch(frame, rect, colour, tolerance, [&](int, int) { ++count; });
  return count;
}

std::optional<Rect> boundsOf(const Frame &frame, const Rect &rect, Rgb colour, int tolerance) {
  // The edges start inside out, so the first match sets all four. Matches at x 3 and 7 give width
  // 5, as both ends count.
  int left = frame.width, top = frame.height, right = -1, bottom = -1;
  forEachMatch(frame, rect, colour, tolerance, [&](int x, int y) {
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  });
  if (right < 0) return std::nullopt;
  return Rect{left, top, right - left + 1, bottom - top + 1};
}
