#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <string>
#include <thread>

// A frame's widths on each side of a window's drawing area.
struct FrameWidths {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The one thing a window manager does here: it tells a client that asks,
// before mapping a window, how wide a frame it would draw around it (EWMH's
// _NET_REQUEST_FRAME_EXTENTS). Windows stay where their clients put them.
// Offered from construction on; answered on a connection and thread of its
// own until it goes.
class FrameEstimates {
 public:
  // Throws std::runtime_error if it cannot connect to `display`.
  FrameEstimates(const std::string &display, const FrameWidths &frame);
  ~FrameEstimates();
  FrameEstimates(const FrameEstimates &) = delete;
  FrameEstimates &operator=(const FrameEstimates &) = delete;

 private:
  Display *display_ = nullptr;
  FrameWidths frame_;
  std::atomic<bool> done_{false};
  std::thread answering_;

  void answer();
};
