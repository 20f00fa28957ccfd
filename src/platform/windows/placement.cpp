// Where the window opens on Windows: its size scaled to the screen's pixel
// density (the exe declares itself DPI-aware, so Windows does not stretch
// it), and the whole window, frame and title bar included, inside the work
// area of the monitor at the place the game wants.

#include "platform/windows/placement.h"

#include <windows.h>

#include "platform/desktop/window_place.h"
#include "platform/system.h"
#include "platform/windows/work_area.h"

namespace {

// The style freeglut gives a top-level window, which decides its frame.
constexpr DWORD WINDOW_STYLE = WS_OVERLAPPEDWINDOW;

}  // namespace

int screenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : PLAIN_DPI;
}

void framedSize(int width, int height, int &outerWidth, int &outerHeight) {
  RECT frame{0, 0, width, height};
  AdjustWindowRect(&frame, WINDOW_STYLE, FALSE);
  outerWidth = frame.right - frame.left;
  outerHeight = frame.bottom - frame.top;
}

// freeglut takes the place as the frame's outer corner and the size as the
// drawing area's.
ScreenRect placeWindow(int, char **, const ScreenRect &wanted) {
  const int dpi = screenDpi();
  const int width = MulDiv(wanted.width, dpi, PLAIN_DPI);
  const int height = MulDiv(wanted.height, dpi, PLAIN_DPI);
  ScreenRect outer{wanted.x, wanted.y, 0, 0};
  framedSize(width, height, outer.width, outer.height);
  const ScreenRect placed = keepInside(outer, workArea(wanted.x, wanted.y));
  return ScreenRect{placed.x, placed.y, width, height};
}
