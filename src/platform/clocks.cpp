// The clocks behind the game's seam that every system gives from its
// monotonic time. The calendar is each system's own.

#include "game/platform.h"
#include "platform/system.h"
#include "platform/ticks.h"

std::int64_t clockMillis() { return tickMillis(elapsedMicros()); }

std::uint32_t tickCount() { return static_cast<std::uint32_t>(elapsedMicros() / MICROS_PER_MILLI); }
