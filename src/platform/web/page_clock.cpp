// Both of the game's clocks run on the page's visible time: the elapsed
// time paces the ball, and a calendar that began with the page paces the
// row feed, so the time a page spends hidden costs the player nothing.

#include "platform/web/page_clock.h"

#include <cmath>

#include "game/platform.h"
#include "platform/system.h"
#include "platform/ticks.h"
#include "platform/web/browser.h"

namespace {

constexpr double MILLIS_PER_SECOND = 1000;

double startMillis = 0;
double startDateMillis = 0;
// The time spent hidden before the last return to view.
double hiddenMillis = 0;
// Since when the page is hidden; the clocks read this while it is.
double hiddenSince = 0;
bool hidden = false;

double visibleMillis() { return (hidden ? hiddenSince : browserMillis()) - startMillis - hiddenMillis; }

}  // namespace

void startPageClock() {
  startMillis = browserMillis();
  startDateMillis = browserDateMillis();
  hiddenMillis = 0;
  hidden = false;
}

void pageHidden() {
  if (hidden) return;
  hidden = true;
  hiddenSince = browserMillis();
}

void pageShown() {
  if (!hidden) return;
  hidden = false;
  hiddenMillis += browserMillis() - hiddenSince;
}

std::int64_t elapsedMicros() { return static_cast<std::int64_t>(visibleMillis() * MICROS_PER_MILLI); }

// Whole seconds turn over where the real calendar's did when the page
// began, as long as the page is not hidden.
std::time_t calendarSeconds() {
  return static_cast<std::time_t>(std::floor((startDateMillis + visibleMillis()) / MILLIS_PER_SECOND));
}
