#include "platform/windows/score_window.h"

#include <windows.h>

#include <algorithm>

#include "platform/desktop/score_window.h"
#include "platform/desktop/window_place.h"
#include "platform/windows/placement.h"
#include "platform/windows/work_area.h"

namespace {

// Room left around the game's frame, at 96 DPI: Wine on an X desktop has
// the window manager draw the frames, a few pixels wider than Windows counts
// them.
constexpr int FRAME_ROOM = 8;

bool givenBack = false;
HWND gameWindow = nullptr;

// The standard handles that lead to the console go with it, so no later
// handle of the same number takes the console's text.
void forgetConsoleHandles() {
  for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    DWORD mode = 0;
    if (GetConsoleMode(GetStdHandle(which), &mode)) SetStdHandle(which, nullptr);
  }
}

// freeglut shows and activates a window as it creates it; the score window
// is never activated again, and the game's window has the keyboard back.
void introduceScoreWindow() {
  HWND score = WindowFromDC(wglGetCurrentDC());
  SetWindowLongPtrW(score, GWL_EXSTYLE, GetWindowLongPtrW(score, GWL_EXSTYLE) | WS_EX_NOACTIVATE);
  SetForegroundWindow(gameWindow);
  SetActiveWindow(gameWindow);
}

}  // namespace

// No other process shares the console: Windows made it for the game. A
// command prompt's console is shared with the prompt.
void giveOwnConsoleBack() {
  DWORD processes[2];
  if (GetConsoleWindow() == nullptr || GetConsoleProcessList(processes, 2) != 1) return;
  forgetConsoleHandles();
  givenBack = FreeConsole() != 0;
}

bool consoleGivenBack() { return givenBack; }

void openScoreBeside(const ScreenRect &gameFrame) {
  gameWindow = WindowFromDC(wglGetCurrentDC());
  // The font in whole steps of the screen's scale, the nearest.
  const int scale = std::max(1, (screenDpi() + PLAIN_DPI / 2) / PLAIN_DPI);
  const int width = scoreWindowWidth(scale);
  const int height = scoreWindowHeight(scale);
  int outerWidth = 0, outerHeight = 0;
  framedSize(width, height, outerWidth, outerHeight);
  const int room = MulDiv(FRAME_ROOM, screenDpi(), PLAIN_DPI);
  const ScreenRect roomy{gameFrame.x - room, gameFrame.y - room, gameFrame.width + 2 * room,
                         gameFrame.height + 2 * room};
  const ScreenRect placed = placeBeside(workArea(gameFrame.x, gameFrame.y), roomy, outerWidth, outerHeight);
  openScoreWindow(ScreenRect{placed.x, placed.y, width, height}, scale, introduceScoreWindow);
}
