#pragma once

#include <GL/glx.h>

#include <string>

// A client of the test's own with a window and a GLX context current on
// it, as the toolkit leaves the game's: the Linux build's wait between
// ticks finds its connection through the current context.
class CurrentContext {
 public:
  // Connects to `display`; throws std::runtime_error if it cannot.
  explicit CurrentContext(const std::string &display);
  ~CurrentContext();
  CurrentContext(const CurrentContext &) = delete;
  CurrentContext &operator=(const CurrentContext &) = delete;

  Display *display() const { return display_; }
  Window window() const { return window_; }

 private:
  Display *display_ = nullptr;
  Window window_ = None;
  GLXContext context_ = nullptr;
};

// Sends an event to `window` from the client of `from`, and waits until the
// server has handled it. The window's owner gets it (ClientMessage, no mask).
void sendEvent(Display *from, Window window);
