// The console behind the game's seam: standard output, shown at once, and
// the console's window while the game runs; the score window shows the
// same text where the game gave its console back.
//
// Each message is one write straight to the handle: a console shows it at
// once, and every console write is slow, so the C runtime's way with an
// unbuffered stream, a write for each byte, would make a message slow.

#include "platform/windows/console.h"

#include <windows.h>

#include <cstdlib>
#include <string>

#include "game/platform.h"
#include "platform/desktop/score_window.h"
#include "platform/system.h"

namespace {

// None when the game was started without a console.
HANDLE output() {
  HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

}  // namespace

void writeConsole(const std::string &text) {
  showOnScoreWindow(text);
  HANDLE handle = output();
  if (handle == nullptr) return;
  DWORD written = 0;
  WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Through the console's own interface, as CLS does it, but without starting
// a command interpreter for every point. A pipe or a file has no screen
// buffer: it gets no control bytes, so a log stays readable.
void consoleClear() {
  clearScoreWindow();
  HANDLE handle = output();
  CONSOLE_SCREEN_BUFFER_INFO screen;
  if (handle == nullptr || !GetConsoleScreenBufferInfo(handle, &screen)) return;
  // Everything written lies at or above the cursor and the window's bottom.
  const SHORT lastRow =
      screen.dwCursorPosition.Y > screen.srWindow.Bottom ? screen.dwCursorPosition.Y : screen.srWindow.Bottom;
  const DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(lastRow + 1);
  const COORD home{0, 0};
  DWORD done = 0;
  FillConsoleOutputCharacterA(handle, ' ', cells, home, &done);
  FillConsoleOutputAttribute(handle, screen.wAttributes, cells, home, &done);
  SetConsoleCursorPosition(handle, home);
}

// The console's window: its title, and QuickEdit kept from holding the game.

namespace {

const wchar_t TITLE[] = L"Ziegbar";
// Longer titles are cut; the console's own limit is far above a path.
constexpr DWORD TITLE_ROOM = 1024;

wchar_t oldTitle[TITLE_ROOM] = {};
HANDLE input = INVALID_HANDLE_VALUE;
DWORD oldInputMode = 0;

void restoreConsoleWindow() {
  SetConsoleMode(input, oldInputMode);
  SetConsoleTitleW(oldTitle);
}

}  // namespace

void settleConsoleWindow() {
  DWORD outputMode = 0;
  if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &outputMode)) return;
  // The console's own input, also when standard input comes from elsewhere.
  input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &oldInputMode)) return;
  GetConsoleTitleW(oldTitle, TITLE_ROOM);
  // QuickEdit is one of the extended flags, which count only with this one.
  SetConsoleMode(input, (oldInputMode | ENABLE_EXTENDED_FLAGS) & ~static_cast<DWORD>(ENABLE_QUICK_EDIT_MODE));
  SetConsoleTitleW(TITLE);
  std::atexit(restoreConsoleWindow);
}
