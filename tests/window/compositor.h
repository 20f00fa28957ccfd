#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "frame.h"
#include "wait_until.h"

// The Wayland desktops players have, each headless on software rendering
// with Xwayland, through which the game (an X client) reaches them.
enum class Compositor {
  Sway,        // tiles every window; draws the frames itself, not in X
  Mutter,      // GNOME's window manager alone
  GnomeShell,  // the same with GNOME's top bar and overview
  KWin,        // KDE Plasma's, with its Breeze frames
};

const char *nameOf(Compositor compositor);

// One compositor in a runtime folder of its own, with its own session bus
// where it needs one, and its X display open to this test (root) without a
// cookie. Each picks a free X display itself. Ended by pid when it goes.
class CompositorSession {
 public:
  // Starts the compositor with one output of this size and waits until its
  // Xwayland takes clients (GNOME Shell started afresh where it hung);
  // throws std::runtime_error if it does not.
  CompositorSession(Compositor compositor, int width, int height,
                    std::chrono::milliseconds timeout = PATIENCE);
  ~CompositorSession();
  CompositorSession(const CompositorSession &) = delete;
  CompositorSession &operator=(const CompositorSession &) = delete;

  Compositor compositor() const { return compositor_; }
  const std::string &display() const { return display_; }
  // Whether the compositor gives a picture of its output (screenshot()).
  bool showsItsOutput() const;
  // The output as the player sees it, from the compositor itself; empty if
  // it could not be taken or the compositor gives none.
  Frame screenshot();

 private:
  Compositor compositor_;
  int width_, height_;
  std::string runtime_;
  std::string display_;
  std::string bus_;             // the session bus's address, where it has one
  std::vector<pid_t> started_;  // in the order they started

  void startSway(std::chrono::milliseconds timeout);
  // False if GNOME Shell hung while it started: a start to be made again.
  bool startMutter(std::chrono::milliseconds timeout);
  void startKWin(std::chrono::milliseconds timeout);
  void startBus(std::chrono::milliseconds timeout);
  // The shell's answer to `script` (org.gnome.Shell.Eval), as text.
  std::string evalInShell(const std::string &script);
  // Runs `gdbus call` on the session bus with `call`; the file that holds
  // its answer, or empty if it failed.
  std::string callShell(const std::vector<std::string> &call);
  void end();
};
