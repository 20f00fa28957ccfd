#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>

// Counts the drawing into one window as the X server sees it: every drawing
// request (a frame's buffer swap is one) ends one burst of damage.
class DamageWatch {
 public:
  // Throws std::runtime_error if the server has no DAMAGE extension.
  DamageWatch(Display *display, Window window);
  ~DamageWatch();
  DamageWatch(const DamageWatch &) = delete;
  DamageWatch &operator=(const DamageWatch &) = delete;

  // Waits up to `timeout` for drawing; returns how many drawing requests
  // have ended on the window since the last call, 0 if none did in time.
  int waitForDrawing(std::chrono::microseconds timeout);

 private:
  int takeEvents();

  Display *display_;
  Damage damage_ = 0;
  int eventBase_ = 0;
};
