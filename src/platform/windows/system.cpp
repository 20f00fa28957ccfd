// What the game asks of Windows before anything else runs.

#include <windows.h>
// After windows.h, which it builds on.
#include <timeapi.h>

#include "platform/system.h"
#include "platform/windows/console.h"

// The wait between ticks has to meet each tick of 15.625 ms, and Windows'
// default timer granularity is about as coarse as that. freeglut asks for
// 1 ms in glutInit as well; the requests are counted, and the game does not
// depend on the toolkit's for its pace. Windows ends it with the process.
void prepareSystem() {
  timeBeginPeriod(1);
  settleConsoleWindow();
}
