#include "platform/windows/console_window.h"

#include <windows.h>

#include <cstdlib>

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
