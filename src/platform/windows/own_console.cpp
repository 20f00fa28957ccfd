#include "platform/windows/own_console.h"

#include <windows.h>

#include "platform/desktop/window_place.h"
#include "platform/windows/work_area.h"

namespace {

// What a console made for the game shows: the game-over report, its
// tallest and widest text, takes 8 rows of up to 36 characters.
constexpr SHORT CONSOLE_COLUMNS = 40;
constexpr SHORT CONSOLE_ROWS = 8;

// No other process shares the console: Windows made it for the game. A
// command prompt's console is shared with the prompt.
bool consoleMadeForTheGame() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

// The buffer no larger than what the console shows, so that no scroll bar
// takes room; nothing has been written to it yet.
void fitConsoleToTheText(HANDLE output) {
  const SMALL_RECT shown{0, 0, CONSOLE_COLUMNS - 1, CONSOLE_ROWS - 1};
  // The window first: it may never be larger than the buffer.
  SetConsoleWindowInfo(output, TRUE, &shown);
  SetConsoleScreenBufferSize(output, COORD{CONSOLE_COLUMNS, CONSOLE_ROWS});
}

// The size of a console's frame that shows the text's columns and rows,
// worked out rather than read back: the console resizes its window in its
// own time.
SIZE fittedFrame(HWND console, HANDLE output) {
  CONSOLE_FONT_INFO font{};
  GetCurrentConsoleFont(output, FALSE, &font);
  const COORD cell = GetConsoleFontSize(output, font.nFont);
  RECT frame{0, 0, CONSOLE_COLUMNS * cell.X, CONSOLE_ROWS * cell.Y};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(console, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(console, GWL_EXSTYLE)));
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace

// A console with no window to see (Windows Terminal's, or Wine's on a
// terminal) is left alone too.
void placeOwnConsole(const ScreenRect &gameFrame) {
  HWND console = GetConsoleWindow();
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO screen;
  if (console == nullptr || !IsWindowVisible(console) || !consoleMadeForTheGame() ||
      !GetConsoleScreenBufferInfo(output, &screen))
    return;
  fitConsoleToTheText(output);
  const SIZE fitted = fittedFrame(console, output);
  const ScreenRect placed = placeBeside(workArea(gameFrame.x, gameFrame.y), gameFrame,
                                        static_cast<int>(fitted.cx), static_cast<int>(fitted.cy));
  SetWindowPos(console, nullptr, placed.x, placed.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
