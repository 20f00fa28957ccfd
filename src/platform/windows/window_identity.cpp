// Tells the desktop whose window it is. On Windows the exe itself says so:
// its resources (ziegbar.rc.in) hold the icon, which freeglut's window
// class takes under the name GLUT_ICON, and the name and version Explorer
// shows; the window has nothing to add. Where the game gave its console
// back, the score window goes beside it.

#include <windows.h>

#include "platform/system.h"
#include "platform/windows/score_window.h"

namespace {

// The frame of the window the current graphics context draws in: the game's.
ScreenRect gameFrame() {
  RECT frame{};
  GetWindowRect(WindowFromDC(wglGetCurrentDC()), &frame);
  return ScreenRect{frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace

void introduceWindow() {
  if (consoleGivenBack()) openScoreBeside(gameFrame());
}
