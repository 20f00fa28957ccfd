// The console behind the game's seam: standard output, and the score
// window, which shows the same text where the game has no terminal.

#include "platform/posix/console.h"

#include <string>

#include "platform/desktop/score_window.h"
#include "platform/system.h"

void writeConsole(const std::string &text) {
  writeStandardOutput(text);
  showOnScoreWindow(text);
}

void consoleClear() {
  clearStandardOutput();
  clearScoreWindow();
}
