// The real world behind the game's seam: the toolkit and the clocks.

#include "game/platform.h"

#include <GL/freeglut.h>

#include <chrono>

#include "front/callbacks.h"
#include "front/ticks.h"

namespace {

using Clock = std::chrono::steady_clock;

// Taken during start-up, before the entry point runs.
const Clock::time_point START = Clock::now();

std::int64_t elapsedMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - START).count();
}

}  // namespace

void installIdle() { glutIdleFunc(onIdle); }

void removeIdle() { glutIdleFunc(nullptr); }

void requestFrame() { glutPostRedisplay(); }

std::int64_t clockMillis() { return tickMillis(elapsedMicros()); }

std::time_t calendarSeconds() { return std::time(nullptr); }

std::uint32_t tickCount() { return static_cast<std::uint32_t>(elapsedMicros() / 1000); }
