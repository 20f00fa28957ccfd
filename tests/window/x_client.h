#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "frame.h"
#include "wait_until.h"

// Where a top-level window lies on the screen.
struct WindowPlace {
  Window id = 0;
  int x = 0, y = 0;  // top left corner, screen pixels
  int width = 0, height = 0;
};

// One client connection to an X server. An X error (say, reading a window
// that has just gone) is recorded rather than ending the test program.
class XClient {
 public:
  // Connects to `display`; throws std::runtime_error if it cannot.
  explicit XClient(const std::string &display);
  ~XClient();
  XClient(const XClient &) = delete;
  XClient &operator=(const XClient &) = delete;

  Display *display() const { return display_; }

  // The viewable window titled `title` (WM_NAME or _NET_WM_NAME), if any.
  std::optional<WindowPlace> findWindow(const std::string &title);
  // Waits for it; throws std::runtime_error if it does not appear.
  WindowPlace waitForWindow(const std::string &title, std::chrono::milliseconds timeout = PATIENCE);

  // The window's pixels as the server holds them now. Empty if it cannot be
  // read (the window has gone).
  Frame capture(const WindowPlace &window);

  // Real input through the server (XTest), each flushed with XSync.
  // Pointer positions are in pixels of `window`, y down.
  void movePointer(const WindowPlace &window, int x, int y);
  void pressButton(unsigned button);
  void releaseButton(unsigned button);
  void pressKey(KeySym key);
  void releaseKey(KeySym key);
  void tapKey(KeySym key);  // press and release
  // Puts the pointer at the screen's top left corner, away from where the
  // game's window opens: a window that opens under the pointer may be told
  // of a pointer move at once (so under Wine).
  void parkPointer();
  // Announces the part of the screen that panels leave free, as a window
  // manager does (EWMH's _NET_WORKAREA, one desktop).
  void announceWorkArea(const Rect &free);
  // The same for several desktops, each with its free area, the one
  // numbered `current` in front (_NET_NUMBER_OF_DESKTOPS,
  // _NET_CURRENT_DESKTOP).
  void announceDesktops(const std::vector<Rect> &free, int current);
  // Says that a window manager runs (EWMH's _NET_SUPPORTING_WM_CHECK, a
  // window of this connection's that names itself), and nothing else.
  void announceWindowManager();
  // Sends the keyboard to `window`: there is no window manager to do it.
  void focus(const WindowPlace &window);
  // Asks the server for a new size, as a window manager would.
  void resize(const WindowPlace &window, int width, int height);
  // What a window manager sends when the player clicks the close button.
  void requestClose(const WindowPlace &window);
  // Whether the window accepts that request (WM_DELETE_WINDOW).
  bool offersClose(const WindowPlace &window);

 private:
  Display *display_ = nullptr;
};
