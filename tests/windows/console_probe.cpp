// Test tool for the Windows build under Wine: joins the console of the
// running process named on the command line and writes what that console
// reports of itself to standard output, one "name=value" a line.
//
//   console_probe ziegbar.exe
//   console_probe --frame ziegbar.exe
//   console_probe --fill ziegbar.exe
//   console_probe --buffer ziegbar.exe
//   console_probe --own FILE
//
// --frame only looks at the process's window, without joining the console:
// game and drawing below. --fill writes FILL_MARK into every cell of the
// console's screen buffer, puts the cursor on its last row and reports the
// buffer's size; --buffer writes every row of the buffer, each without its
// trailing blanks. --own writes the title and the input mode of the
// probe's own console into FILE (a Windows path), so a command prompt can
// run it before and after another program in the same console.
//
// title      the console's title
// quickedit  1 if a click starts a selection
// extended   1 if the extended flags count
// mode       the console's input mode, a number
// buffer     the columns and rows of the screen buffer (--fill)
// game       the frame of the process's visible top-level window on the
//            screen: "x y width height"
// drawing    that window's drawing area (its client area) on the screen

#include <windows.h>
// After windows.h, which it builds on.
#include <tlhelp32.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr int TITLE_ROOM = 1024;
// What --fill writes: nothing the game writes to its console.
constexpr wchar_t FILL_MARK = L'#';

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

// `length` characters of `text`, or up to its NUL.
std::string utf8(const wchar_t *text, int length = -1) {
  std::string bytes(4 * TITLE_ROOM, '\0');
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, bytes.data(), static_cast<int>(bytes.size()),
                                       nullptr, nullptr);
  bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  if (length < 0 && !bytes.empty()) bytes.pop_back();  // the terminating NUL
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

HANDLE openConsole(const wchar_t *name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, 0, nullptr);
}

int fillBuffer(HANDLE out, HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  if (!GetConsoleScreenBufferInfo(output, &buffer)) return 1;
  DWORD done = 0;
  const DWORD cells = static_cast<DWORD>(buffer.dwSize.X) * static_cast<DWORD>(buffer.dwSize.Y);
  FillConsoleOutputCharacterW(output, FILL_MARK, cells, COORD{0, 0}, &done);
  if (done != cells) return 1;
  if (!SetConsoleCursorPosition(output, COORD{0, static_cast<SHORT>(buffer.dwSize.Y - 1)})) return 1;
  report(out, "buffer=" + std::to_string(buffer.dwSize.X) + " x " + std::to_string(buffer.dwSize.Y) + "\n");
  return 0;
}

int reportBuffer(HANDLE out, HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  if (!GetConsoleScreenBufferInfo(output, &buffer)) return 1;
  std::string rows;
  std::vector<wchar_t> row(static_cast<std::size_t>(buffer.dwSize.X));
  for (SHORT y = 0; y < buffer.dwSize.Y; ++y) {
    DWORD read = 0;
    ReadConsoleOutputCharacterW(output, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &read);
    std::string text = utf8(row.data(), static_cast<int>(read));
    text.erase(text.find_last_not_of(' ') + 1);
    rows += text + "\n";
  }
  report(out, rows);
  return 0;
}

int reportOwn(const wchar_t *file) {
  DWORD mode = 0;
  wchar_t title[TITLE_ROOM] = {};
  if (!GetConsoleMode(openConsole(L"CONIN$"), &mode)) return 1;
  GetConsoleTitleW(title, TITLE_ROOM);
  const HANDLE into =
      CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (into == INVALID_HANDLE_VALUE) return 1;
  report(into, "title=" + utf8(title) + "\nmode=" + std::to_string(mode) + "\n");
  CloseHandle(into);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t **argv) {
  const std::wstring option = argc == 3 ? argv[1] : L"";
  if (option == L"--own") return reportOwn(argv[2]);
  if (argc != 2 && option != L"--frame" && option != L"--fill" && option != L"--buffer") return 2;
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
  const HANDLE input = openConsole(L"CONIN$");
  const HANDLE output = openConsole(L"CONOUT$");
  if (option == L"--fill") return fillBuffer(out, output);
  if (option == L"--buffer") return reportBuffer(out, output);
  DWORD mode = 0;
  if (!GetConsoleMode(input, &mode)) return 1;
  wchar_t title[TITLE_ROOM] = {};
  GetConsoleTitleW(title, TITLE_ROOM);
  report(out, "title=" + utf8(title) + "\nquickedit=" + std::to_string((mode & ENABLE_QUICK_EDIT_MODE) != 0) +
                  "\nextended=" + std::to_string((mode & ENABLE_EXTENDED_FLAGS) != 0) +
                  "\nmode=" + std::to_string(mode) + "\n");
  return 0;
}
