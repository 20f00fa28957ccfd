// The console behind the game's seam: standard output, shown at once.

#include <unistd.h>

#include <cstdarg>
#include <cstdio>

// Last among the system headers: these two define many short macros.
#include <curses.h>
#include <term.h>

#include "game/platform.h"

namespace {

const char ANSI_CLEAR[] = "\033[H\033[2J";

int putByte(int c) { return std::putchar(c); }

// The terminal's own way to clear, looked up once; ANSI where the terminal
// is unknown, nothing where it cannot clear.
void writeClear() {
  static int known = -1;
  static const char *sequence = nullptr;
  if (known < 0) {
    int error = 0;
    known = setupterm(nullptr, STDOUT_FILENO, &error) == OK;
    if (known) {
      char *capability = tigetstr(const_cast<char *>("clear"));
      if (capability != nullptr && capability != reinterpret_cast<char *>(-1)) sequence = capability;
    }
  }
  if (!known)
    std::fputs(ANSI_CLEAR, stdout);
  else if (sequence != nullptr)
    tputs(sequence, 1, putByte);
}

}  // namespace

void consolePrint(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vprintf(format, arguments);
  va_end(arguments);
  std::fflush(stdout);
}

// A pipe or a file gets no control bytes, so a log stays readable.
void consoleClear() {
  if (!isatty(STDOUT_FILENO)) return;
  writeClear();
  std::fflush(stdout);
}
