#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "frame.h"
#include "wait_until.h"

// Real desktops on a test's own X server, and what a player sees of them.

enum class Desktop {
  Openbox,        // announces frames beforehand
  XfwmWithPanel,  // xfwm4 with xfce4-panel, which takes its room from the work area
  Fluxbox,        // offers frame estimates and never gives one; its toolbar takes the bottom
};

// A desktop on a screen of its size, as the tests' tables name them.
struct DesktopScreen {
  const char *name;
  Desktop desktop;
  int width, height;
};
inline void PrintTo(const DesktopScreen &screen, std::ostream *out) { *out << screen.name; }

// A whole desktop (a session bus, a window manager, a panel and its
// plugins) starts slower than one program on a loaded machine.
constexpr std::chrono::milliseconds DESKTOP_PATIENCE = 3 * PATIENCE;

// A desktop's programs, in a home folder of their own, on `display`.
// Ready once the window manager runs and any panel's room has left the work
// area. Ends what it started, by process id, when it goes.
class DesktopSession {
 public:
  // Throws std::runtime_error if the desktop does not come up in time.
  DesktopSession(Desktop desktop, const std::string &display,
                 std::chrono::milliseconds timeout = DESKTOP_PATIENCE);
  ~DesktopSession();
  DesktopSession(const DesktopSession &) = delete;
  DesktopSession &operator=(const DesktopSession &) = delete;

 private:
  std::string home_;
  std::vector<pid_t> started_;

  void start(const std::vector<std::string> &command, const std::string &display,
             const std::vector<std::pair<std::string, std::string>> &environment = {});
  void end();
};

// Starts `command` with its output on /dev/null; it ends with the test.
pid_t startProgram(const std::vector<std::string> &command,
                   const std::vector<std::pair<std::string, std::string>> &environment = {});

// The part of the screen that panels leave free (_NET_WORKAREA of the
// current desktop), else the whole screen.
Rect workArea(Display *display);
// Where a window lies on the screen with everything the window manager
// drew around it: the window just below the root that holds it.
Rect outerRect(Display *display, Window window);
// A window's drawing area on the screen.
Rect innerRect(Display *display, Window window);
bool inside(const Rect &inner, const Rect &outer);
bool overlap(const Rect &a, const Rect &b);

// Waits until the window manager has dealt with every request made before:
// it answers a frame estimate (_NET_REQUEST_FRAME_EXTENTS) of a window of
// this connection's, after what came earlier.
bool windowManagerCaughtUp(Display *display, std::chrono::milliseconds timeout = PATIENCE);
