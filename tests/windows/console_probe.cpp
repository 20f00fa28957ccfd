// Test tool for the Windows build under Wine: joins the console of the
// running process named on the command line and writes what that console
// reports of itself to standard output, one "name=value" a line.
//
//   console_probe ziegbar.exe
//   console_probe --frame ziegbar.exe
//
// The second form only looks at the process's window, without joining the
// console: game and drawing below.
//
// title      the console's title
// quickedit  1 if a click starts a selection
// extended   1 if the extended flags count
// game       the frame of the process's visible top-level window on the
//            screen: "x y width height"
// drawing    that window's drawing area (its client area) on the screen

#include <windows.h>
// After windows.h, which it builds on.
#include <tlhelp32.h>

#include <cwchar>
#include <string>

namespace {

constexpr int TITLE_ROOM = 1024;

// The last running process of that name; 0 if there is none.
DWORD processNamed(const wchar_t *name) {
  DWORD found = 0;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    if (_wcsicmp(entry.szExeFile, name) == 0) found = entry.th32ProcessID;
  CloseHandle(snapshot);
  return found;
}

std::string utf8(const wchar_t *text) {
  std::string bytes(4 * TITLE_ROOM, '\0');
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), static_cast<int>(bytes.size()),
                                       nullptr, nullptr);
  bytes.resize(size > 0 ? static_cast<std::size_t>(size - 1) : 0);  // less the terminating NUL
  return bytes;
}

void report(HANDLE out, const std::string &text) {
  DWORD written = 0;
  WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string rectangle(const RECT &r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
         std::to_string(r.bottom - r.top);
}

struct Search {
  DWORD process;
  HWND found;
};

BOOL CALLBACK takeIfVisible(HWND window, LPARAM search) {
  auto *wanted = reinterpret_cast<Search *>(search);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (!IsWindowVisible(window) || process != wanted->process) return TRUE;
  wanted->found = window;
  return FALSE;
}

// The process's window and its drawing area, seen from outside; empty if
// it has no visible top-level window.
std::string frames(DWORD process) {
  Search search{process, nullptr};
  EnumWindows(takeIfVisible, reinterpret_cast<LPARAM>(&search));
  RECT frame{}, drawing{};
  if (search.found == nullptr || !GetWindowRect(search.found, &frame) ||
      !GetClientRect(search.found, &drawing))
    return "";
  MapWindowPoints(search.found, nullptr, reinterpret_cast<POINT *>(&drawing), 2);
  return "game=" + rectangle(frame) + "\ndrawing=" + rectangle(drawing) + "\n";
}

}  // namespace

int wmain(int argc, wchar_t **argv) {
  const std::wstring option = argc == 3 ? argv[1] : L"";
  if (argc != 2 && option != L"--frame") return 2;
  // Standard output stays where it leads when the console changes.
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const DWORD process = processNamed(argv[argc - 1]);
  if (option == L"--frame") {
    const std::string text = process == 0 ? "" : frames(process);
    report(out, text);
    return text.empty() ? 1 : 0;
  }
  FreeConsole();
  if (process == 0 || !AttachConsole(process)) return 1;
  const HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD mode = 0;
  if (!GetConsoleMode(input, &mode)) return 1;
  wchar_t title[TITLE_ROOM] = {};
  GetConsoleTitleW(title, TITLE_ROOM);
  report(out, "title=" + utf8(title) + "\nquickedit=" + std::to_string((mode & ENABLE_QUICK_EDIT_MODE) != 0) +
                  "\nextended=" + std::to_string((mode & ENABLE_EXTENDED_FLAGS) != 0) + "\n");
  return 0;
}
