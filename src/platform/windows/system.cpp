// What the game asks of Windows before anything else runs.

#include <windows.h>
// After windows.h, which it builds on.
#include <timeapi.h>

#include <cstdlib>

#include "platform/desktop/command_line.h"
#include "platform/system.h"
#include "platform/windows/console.h"
#include "platform/windows/score_window.h"

namespace {

// Wine hands its X DISPLAY on to Windows programs, and freeglut for Windows
// would take it as the name of a display device, fail to open it and say so
// on the console; the game opens the screen it is on, by no name. _putenv
// also clears the C runtime's copy of the environment, which freeglut reads.
void forgetDisplayName() { _putenv("DISPLAY="); }

}  // namespace

// The wait between ticks has to meet each tick of 15.625 ms, and Windows'
// default timer granularity is about as coarse as that. freeglut asks for
// 1 ms in glutInit as well; the requests are counted, and the game does not
// depend on the toolkit's for its pace. Windows ends it with the process.
void prepareSystem(int argc, char **argv) {
  takeCommandLine(argc, argv);
  timeBeginPeriod(1);
  forgetDisplayName();
  giveOwnConsoleBack();
  settleConsoleWindow();
}
