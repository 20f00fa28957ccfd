// Test tool for the Windows build under Wine: joins the console of the
// running process named on the command line and writes what that console
// reports of itself to standard output, one "name=value" a line, then
// "screen" and the rows the console shows, each without its trailing
// blanks.
//
//   console_probe ziegbar.exe
//   console_probe --windows ziegbar.exe
//
// The second form only looks at the windows, without joining the console,
// which would then be shared: console, game and work below.
//
// title      the console's title
// quickedit  1 if a click starts a selection
// extended   1 if the extended flags count
// processes  how many processes share the console, the probe left out
// shown      the columns and rows the console shows: "40 x 8"
// console    its window's frame on the screen: "x y width height"; with
//            --windows, the visible window of conhost.exe, which draws
//            consoles
// game       the frame of the process's visible top-level window
// work       the work area of the monitor that window is on

#include <windows.h>
// After windows.h, which it builds on.
#include <tlhelp32.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr int TITLE_ROOM = 1024;

// Every running process of that name.
std::vector<DWORD> processesNamed(const wchar_t *name) {
  std::vector<DWORD> found;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    if (_wcsicmp(entry.szExeFile, name) == 0) found.push_back(entry.th32ProcessID);
  CloseHandle(snapshot);
  return found;
}

DWORD processNamed(const wchar_t *name) {
  const auto found = processesNamed(name);
  return found.empty() ? 0 : found.back();
}

std::string utf8(const wchar_t *text, int length = -1) {
  std::string bytes(4 * TITLE_ROOM, '\0');
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, bytes.data(), static_cast<int>(bytes.size()),
                                       nullptr, nullptr);
  bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  if (length < 0 && !bytes.empty()) bytes.pop_back();  // the terminating NUL
  return bytes;
}

std::string rectangle(const RECT &r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
         std::to_string(r.bottom - r.top);
}

struct Search {
  std::vector<DWORD> processes;
  HWND found;
};

BOOL CALLBACK takeIfVisible(HWND window, LPARAM search) {
  auto *wanted = reinterpret_cast<Search *>(search);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (!IsWindowVisible(window) ||
      std::find(wanted->processes.begin(), wanted->processes.end(), process) == wanted->processes.end())
    return TRUE;
  wanted->found = window;
  return FALSE;
}

// The first visible top-level window of one of the processes, if any.
HWND windowOf(const std::vector<DWORD> &processes) {
  Search search{processes, nullptr};
  EnumWindows(takeIfVisible, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string frames(DWORD process) {
  const HWND game = windowOf({process});
  RECT frame{};
  if (game == nullptr || !GetWindowRect(game, &frame)) return "";
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(game, MONITOR_DEFAULTTONEAREST), &monitor);
  return "game=" + rectangle(frame) + "\nwork=" + rectangle(monitor.rcWork) + "\n";
}

// The rows the console shows, each without its trailing blanks.
std::string screen(HANDLE output, const SMALL_RECT &shown) {
  std::string rows;
  const int width = shown.Right - shown.Left + 1;
  std::vector<wchar_t> row(static_cast<std::size_t>(width));
  for (SHORT y = shown.Top; y <= shown.Bottom; ++y) {
    DWORD read = 0;
    ReadConsoleOutputCharacterW(output, row.data(), static_cast<DWORD>(width), COORD{shown.Left, y}, &read);
    std::string text = utf8(row.data(), static_cast<int>(read));
    text.erase(text.find_last_not_of(' ') + 1);
    rows += text + "\n";
  }
  return rows;
}

void report(HANDLE out, const std::string &text) {
  DWORD written = 0;
  WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Where the console window and the game's window stand, seen from outside.
int reportWindows(HANDLE out, DWORD process) {
  RECT console{};
  const HWND drawn = windowOf(processesNamed(L"conhost.exe"));
  if (drawn == nullptr || !GetWindowRect(drawn, &console)) return 1;
  report(out, "console=" + rectangle(console) + "\n" + frames(process));
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t **argv) {
  const bool onlyWindows = argc == 3 && std::wstring(argv[1]) == L"--windows";
  if (argc != 2 && !onlyWindows) return 2;
  // Standard output stays where it leads when the console changes.
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const DWORD process = processNamed(argv[argc - 1]);
  if (onlyWindows) return process == 0 ? 1 : reportWindows(out, process);
  FreeConsole();
  if (process == 0 || !AttachConsole(process)) return 1;
  const HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  const HANDLE output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  if (!GetConsoleMode(input, &mode) || !GetConsoleScreenBufferInfo(output, &buffer)) return 1;
  wchar_t title[TITLE_ROOM] = {};
  GetConsoleTitleW(title, TITLE_ROOM);
  DWORD sharing[8];
  const DWORD processes = GetConsoleProcessList(sharing, 8) - 1;
  const SMALL_RECT &shown = buffer.srWindow;
  RECT console{};
  const bool hasWindow = GetWindowRect(GetConsoleWindow(), &console) != 0;
  const std::string text =
      "title=" + utf8(title) + "\nquickedit=" + std::to_string((mode & ENABLE_QUICK_EDIT_MODE) != 0) +
      "\nextended=" + std::to_string((mode & ENABLE_EXTENDED_FLAGS) != 0) +
      "\nprocesses=" + std::to_string(processes) + "\nshown=" + std::to_string(shown.Right - shown.Left + 1) +
      " x " + std::to_string(shown.Bottom - shown.Top + 1) + "\n" +
      (hasWindow ? "console=" + rectangle(console) + "\n" : "") + frames(process) + "screen\n" +
      screen(output, shown);
  report(out, text);
  return 0;
}
