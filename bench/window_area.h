#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <optional>

// A rectangle of a window's pixels as the server holds them, looked at in
// the server's own pixel format: reading a small part of the window after
// every frame has to be cheap.
class WindowArea {
 public:
  // Window pixels from (x, y), y down, clipped to the window; empty if the
  // window cannot be read.
  WindowArea(Display *display, Window window, int x, int y, int width, int height, int windowWidth,
             int windowHeight);

  bool empty() const { return image_ == nullptr; }

  // Pure white: the ball, as brick colours stop short of full.
  bool white(int x, int y) const { return (pixel(x, y) & colourBits_) == colourBits_; }
  bool black(int x, int y) const { return (pixel(x, y) & colourBits_) == 0; }
  // Full blue and not full red: the paddle, and only the paddle.
  bool paddle(int x, int y) const;

  // The centre of the white pixels, in window pixels; none if there are none.
  struct Point {
    double x = 0.0, y = 0.0;
  };
  std::optional<Point> whiteCentre() const;
  // The first paddle pixel from the left along window row `y`; none if none.
  std::optional<int> paddleLeft(int y) const;

 private:
  // In window pixels.
  unsigned long pixel(int x, int y) const { return XGetPixel(image_.get(), x - left_, y - top_); }

  struct Release {
    void operator()(XImage *image) const { XDestroyImage(image); }
  };
  std::unique_ptr<XImage, Release> image_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  unsigned long colourBits_ = 0;
};
