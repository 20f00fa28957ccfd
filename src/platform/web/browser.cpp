// The browser's timers and repaints, through Emscripten.

#include "platform/web/browser.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include "platform/system.h"

namespace {

constexpr std::int64_t MICROS_PER_MILLI = 1000;

// Taken during start-up, before the entry point runs.
const double START_MILLIS = emscripten_get_now();

void runTimeout(void *callback) { reinterpret_cast<void (*)()>(callback)(); }

EM_BOOL runAnimationFrame(double, void *callback) {
  reinterpret_cast<void (*)()>(callback)();
  return EM_FALSE;  // once
}

}  // namespace

// The page's own monotonic time.
std::int64_t elapsedMicros() {
  return static_cast<std::int64_t>((emscripten_get_now() - START_MILLIS) * MICROS_PER_MILLI);
}

// Timers count whole milliseconds: rounded up, so the call is never early.
void browserTimeout(std::int64_t micros, void (*callback)()) {
  const std::int64_t millis = (micros + MICROS_PER_MILLI - 1) / MICROS_PER_MILLI;
  emscripten_set_timeout(runTimeout, static_cast<double>(millis), reinterpret_cast<void *>(callback));
}

void browserAnimationFrame(void (*callback)()) {
  emscripten_request_animation_frame(runAnimationFrame, reinterpret_cast<void *>(callback));
}
