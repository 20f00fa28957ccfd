// The clocks behind the game's seam, from the browser's monotonic time.

#include "game/platform.h"
#include "platform/ticks.h"
#include "platform/web/browser.h"

std::int64_t clockMillis() { return tickMillis(browserMicros()); }

std::time_t calendarSeconds() { return std::time(nullptr); }

std::uint32_t tickCount() { return static_cast<std::uint32_t>(browserMicros() / 1000); }
