// The real world behind the game's seam: the toolkit and its monotonic time,
// as every system with freeglut and the C++ steady clock gives them. Each
// system supplies the wait between ticks (input_wait.h).

#include <GL/freeglut.h>

#include <chrono>

#include "front/callbacks.h"
#include "game/platform.h"
#include "platform/elapsed.h"
#include "platform/input_wait.h"
#include "platform/ticks.h"

namespace {

using Clock = std::chrono::steady_clock;

// Taken during start-up, before the entry point runs.
const Clock::time_point START = Clock::now();

// The tick of the last idle call. One call in each tick, as early in it as
// the frames allow, gives the ball its step; between them the process sleeps
// instead of asking the clock over and over.
std::int64_t idleTick = -1;

void onPacedIdle() {
  waitForInput(microsUntilAfter(idleTick, elapsedMicros()));
  idleTick = tickIndex(elapsedMicros());
  onIdle();
}

}  // namespace

std::int64_t elapsedMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - START).count();
}

void installIdle() { glutIdleFunc(onPacedIdle); }

void removeIdle() { glutIdleFunc(nullptr); }

void requestFrame() { glutPostRedisplay(); }
