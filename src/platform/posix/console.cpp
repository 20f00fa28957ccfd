// The console on standard output, shown at once. A write that fails (the
// reader has gone, the device is full) loses its text and nothing else: the
// game plays on.

#include <unistd.h>

#include <cstdio>
#include <string>

// Last among the system headers: these two define many short macros.
#include <curses.h>
#include <term.h>

#include "game/platform.h"
#include "platform/posix/console.h"

namespace {

const char ANSI_CLEAR[] = "\033[H\033[2J";

// Whether the cursor is at the start of a line, so the shell's prompt can be
// given a line of its own when the game ends.
bool atLineStart = true;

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
  if (!known) {
    std::fputs(ANSI_CLEAR, stdout);
  } else if (sequence != nullptr) {
    tputs(sequence, 1, putByte);
  } else {
    return;  // the cursor stays where it was
  }
  atLineStart = true;  // a clear puts the cursor at the top left
}

}  // namespace

void writeStandardOutput(const std::string &text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
  atLineStart = text.back() == '\n';
}

// A pipe or a file gets no control bytes, so a log stays readable.
void clearStandardOutput() {
  if (!isatty(STDOUT_FILENO)) return;
  writeClear();
  std::fflush(stdout);
}

void consoleEndLine() {
  if (!atLineStart) consolePrint("\n");
}
