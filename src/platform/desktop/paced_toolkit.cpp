// The loop behind the game's seam as every desktop system gives it: the
// toolkit draws the frames and calls the idle callback, paced to the ticks
// of the monotonic time. Each system supplies the wait between ticks. The
// row feed keeps the system's own calendar.

#include <GL/freeglut.h>

#include <chrono>
#include <ctime>

#include "game/platform.h"
#include "platform/system.h"
#include "platform/ticks.h"

namespace {

using Clock = std::chrono::steady_clock;

// Taken during start-up, before the entry point runs.
const Clock::time_point START = Clock::now();

void (*idleCallback)() = nullptr;

// The tick of the last idle call. One call in each tick, as early in it as
// the frames allow, gives the ball its step; between them the process sleeps
// instead of asking the clock over and over.
std::int64_t idleTick = -1;

void onPacedIdle() {
  waitForInput(microsUntilAfter(idleTick, elapsedMicros()));
  idleTick = tickIndex(elapsedMicros());
  idleCallback();
}

}  // namespace

std::int64_t elapsedMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - START).count();
}

std::time_t calendarSeconds() { return std::time(nullptr); }

// The toolkit draws each frame through its own display callback.
void setLoopCallbacks(void (*idle)(), void (*)()) { idleCallback = idle; }

// The toolkit's passive motion carries the current position on the desktop.
void followPointer(void (*moved)(int x, int y)) { glutPassiveMotionFunc(moved); }

void followKeys(void (*pressed)(unsigned char key, int x, int y)) { glutKeyboardFunc(pressed); }

void installIdle() { glutIdleFunc(onPacedIdle); }

void removeIdle() { glutIdleFunc(nullptr); }

void requestFrame() { glutPostRedisplay(); }
