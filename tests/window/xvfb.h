#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "wait_until.h"

// A private virtual X server for one test. The server picks a free display
// itself, so any number of them can run side by side.
class Xvfb {
 public:
  // Starts the server with one screen of the given size and depth and waits
  // until it accepts clients. Throws std::runtime_error if it does not.
  // `options` go to the server as they are, such as {"-extension", "GLX"}.
  explicit Xvfb(int width = 1280, int height = 1024, int depth = 24,
                std::chrono::milliseconds timeout = PATIENCE, const std::vector<std::string> &options = {});
  // Ends the server by its pid and reaps it, also when a test has failed.
  ~Xvfb();
  Xvfb(const Xvfb &) = delete;
  Xvfb &operator=(const Xvfb &) = delete;

  // The display name for DISPLAY or XOpenDisplay, such as ":7".
  const std::string &display() const { return display_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};
