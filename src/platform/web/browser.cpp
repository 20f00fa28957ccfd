// The browser's timers, repaints and clocks, through Emscripten.

#include "platform/web/browser.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include "platform/ticks.h"

namespace {

void runTimeout(void *callback) { reinterpret_cast<void (*)()>(callback)(); }

EM_BOOL runAnimationFrame(double, void *callback) {
  reinterpret_cast<void (*)()>(callback)();
  return EM_FALSE;  // once
}

}  // namespace

// Timers count whole milliseconds: rounded up, so the call is never early.
void browserTimeout(std::int64_t micros, void (*callback)()) {
  const std::int64_t millis = (micros + MICROS_PER_MILLI - 1) / MICROS_PER_MILLI;
  emscripten_set_timeout(runTimeout, static_cast<double>(millis), reinterpret_cast<void *>(callback));
}

void browserAnimationFrame(void (*callback)()) {
  emscripten_request_animation_frame(runAnimationFrame, reinterpret_cast<void *>(callback));
}

double browserMillis() { return emscripten_get_now(); }

double browserDateMillis() { return emscripten_date_now(); }
