/*
 * Copies a clipped rectangle of the window once, in the constructor, and answers from that copy in
 * window coordinates. The scans check for an empty area first, as the pixel tests go straight to
 * the image.
 */
#include "window_area.h"

#include <algorithm>

WindowArea::WindowArea(Display *display, Window window, int x, int y, int width, int height, int windowWidth,
                       int windowHeight) {
  left_ = std::clamp(x, 0, windowWidth);
  top_ = std::clamp(y, 0, windowHeight);
  // The right edge is clipped before left_ is taken off: x = -10 and width 48 give left_ 0 and
  // width_ 38.
  width_ = std::clamp(x + width, 0, windowWidth) - left_;
  height_ = std::clamp(y + height, 0, windowHeight) - top_;
  if (width_ <= 0 || height_ <= 0) return;
  image_.reset(XGetImage(display, window, left_, top_, static_cast<unsigned>(width_),
                         static_cast<unsigned>(height_), AllPlanes, ZPixmap));
  if (image_) colourBits_ = image_->red_mask | image_->green_mask | image_->blue_mask;
}

bool WindowArea::paddle(int x, int y) const {
  const unsigned long value = pixel(x, y);
  const unsigned long red = image_->red_mask, blue = image_->blue_mask;
  return (value & blue) == blue && (value & red) != red;
}

std::optional<WindowArea::Point> WindowArea::whiteCentre() const {
  if (empty()) return std::nullopt;
  // The bounds start inside out, so maxX is still -1 if no pixel was white.
  int minX = left_ + width_, maxX = -1, minY = top_ + height_, maxY = -1;
  for (int y = top_; y < top_ + height_; ++y)
    for (int x = left_; x < left_ + width_; ++x)
      if (white(x, y)) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  if (maxX < 0) return std::nullopt;
  // The middle of the extremes, not a mean: columns 10 to 15 give 12.5.
  return Point{(minX + maxX) / 2.0, (minY + maxY) / 2.0};
}

std::optional<int> WindowArea::paddleLeft(int y) const {
  if (empty() || y < top_ || y >= top_ + height_) return std::nullopt;
  for (int x = left_; x < left_ + width_; ++x)
    if (paddle(x, y)) return x;
  return std::nullopt;
}
