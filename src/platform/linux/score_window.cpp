// The score window on X: placed by the shared rule with the frame the
// window manager draws, named as the game, and kept from the keyboard.

#include "platform/linux/score_window.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>

#include "platform/desktop/score_window.h"
#include "platform/desktop/window_place.h"
#include "platform/linux/pixel_density.h"
#include "platform/linux/placement.h"
#include "platform/linux/window_identity.h"
#include "platform/linux/x_properties.h"

namespace {

Window gameWindow = None;
Window scoreWindow = None;
// Where the score window is asked to go, its frame's outer corner.
int askedX = 0, askedY = 0;

// The hints a window manager reads when it takes a window on: no keyboard
// (ICCCM's input hint, and no protocol to offer it focus), no user action
// that would have it raised and focused on being shown (EWMH's user time
// 0), and the game's identity.
void setHints(Display *display, Window window) {
  nameWindow(display, window, gameWindow);
  XWMHints *hints = XGetWMHints(display, window);
  if (hints != nullptr) {
    hints->flags |= InputHint;
    hints->input = False;
    XSetWMHints(display, window, hints);
    XFree(hints);
  }
  const unsigned long never = 0;
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_USER_TIME", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char *>(&never), 1);
}

// The toolkit shows a window as it creates it, before its hints can be
// set; taken back and shown again, the window manager takes it on anew
// with them.
void introduceScoreWindow() {
  Display *display = glXGetCurrentDisplay();
  scoreWindow = glXGetCurrentDrawable();
  XWithdrawWindow(display, scoreWindow, DefaultScreen(display));
  setHints(display, scoreWindow);
  // A window manager that took it on may have left it elsewhere.
  XMoveWindow(display, scoreWindow, askedX, askedY);
  XMapWindow(display, scoreWindow);
  XFlush(display);
}

int fontScale(Display *display) { return std::max(1, static_cast<int>(std::lround(pixelScale(display)))); }

ScreenRect beside(Display *display, const ScreenRect &gameFrame, const Frame &frame, int width, int height) {
  const ScreenRect outer = placeBeside(freeArea(display), gameFrame, width + frame.left + frame.right,
                                       height + frame.top + frame.bottom);
  return ScreenRect{outer.x, outer.y, width, height};
}

}  // namespace

// The window manager draws the same frame around the score window as
// around the game's, which it has shown already; where it says another
// after all, the score window moves beside the game's once shown.
void openScoreBeside(Display *display, Window game, const ScreenRect &gameFrame) {
  gameWindow = game;
  const int scale = fontScale(display);
  const int width = scoreWindowWidth(scale);
  const int height = scoreWindowHeight(scale);
  const Frame counted = frameAround(display, game);
  const ScreenRect asked = beside(display, gameFrame, counted, width, height);
  askedX = asked.x;
  askedY = asked.y;
  openScoreWindow(asked, scale, introduceScoreWindow);

  waitUntilShown(display, scoreWindow);
  const Frame drawn = frameAround(display, scoreWindow);
  if (drawn.left != counted.left || drawn.right != counted.right || drawn.top != counted.top ||
      drawn.bottom != counted.bottom) {
    const ScreenRect placed = beside(display, gameFrame, drawn, width, height);
    XMoveWindow(display, scoreWindow, placed.x, placed.y);
  }
  // A window manager that gave the score window the keyboard all the same
  // has it handed back; the game's own windows may pass it between them.
  Window focused = None;
  int revert = 0;
  XGetInputFocus(display, &focused, &revert);
  if (focused == scoreWindow) XSetInputFocus(display, game, RevertToParent, CurrentTime);
  XFlush(display);
}
