// The clocks behind the game's seam, as every system gives them from its
// monotonic time.

#include "game/platform.h"
#include "platform/system.h"
#include "platform/ticks.h"

std::int64_t clockMillis() { return tickMillis(elapsedMicros()); }

std::time_t calendarSeconds() { return std::time(nullptr); }

std::uint32_t tickCount() { return static_cast<std::uint32_t>(elapsedMicros() / 1000); }
