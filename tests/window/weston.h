#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

#include "frame.h"
#include "wait_until.h"

// weston on its headless back end with Xwayland: a Wayland desktop that X
// clients reach through the X display weston opens for them. weston picks
// that display itself, taking a number no other server holds (it takes the
// lock file as every X server does), and says which in its log. It tells X
// clients neither its frames nor a work area.
class WestonSession {
 public:
  // Starts weston with one output of this size in a runtime folder of its
  // own and waits for its X display; throws std::runtime_error if none comes.
  WestonSession(int width, int height, std::chrono::milliseconds timeout = PATIENCE);
  // Ends weston by its pid (it ends its Xwayland and its shell's helpers).
  ~WestonSession();
  WestonSession(const WestonSession &) = delete;
  WestonSession &operator=(const WestonSession &) = delete;

  const std::string &display() const { return display_; }
  // The output as the player sees it, from weston's own screenshooter;
  // empty if it could not be taken.
  Frame screenshot();

 private:
  std::string runtime_;
  std::string display_;
  pid_t pid_ = -1;

  void end();
};
