#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb &other) const {
    return red == other.red && green == other.green && blue == other.blue;
  }
  bool operator!=(const Rgb &other) const { return !(*this == other); }
};

// "(178,178,255)", for failure messages.
std::string describe(Rgb colour);
inline std::ostream &operator<<(std::ostream &out, Rgb colour) { return out << describe(colour); }

// Each component within `tolerance` of the other's.
bool near(Rgb a, Rgb b, int tolerance);

// A rectangle of pixels: x to x + width - 1, y to y + height - 1, y down.
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// A window's pixels as read back from the server, row by row from the top.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  Rect whole() const { return Rect{0, 0, width, height}; }
};

// "800x600+300+200", for failure messages.
std::string describe(const Rect &rect);

// Pixels in `rect` (clipped to the frame) within `tolerance` of `colour`.
int countPixels(const Frame &frame, const Rect &rect, Rgb colour, int tolerance = 0);

// The smallest rectangle holding every such pixel; none if there is none.
std::optional<Rect> boundsOf(const Frame &frame, const Rect &rect, Rgb colour, int tolerance = 0);
