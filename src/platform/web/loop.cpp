// The game's part of the browser's loop: idle calls paced by the ticks, and
// frames drawn when the game asks for them, each at most once.
//
// The toolkit's own idle callback runs every 4 ms or so and its frame
// request waits for the next repaint, so steps would outrun frames and some
// ball positions would never meet the bricks. Here, as in the desktop loop,
// the frame a step asks for is drawn before the next step.

#include "game/platform.h"
#include "platform/system.h"
#include "platform/ticks.h"
#include "platform/web/browser.h"

namespace {

void (*idleCallback)() = nullptr;
void (*displayCallback)() = nullptr;

bool idleWanted = false;
// A timer is set: installing the idle callback again must not start a
// second chain of idle calls beside it.
bool timerSet = false;
bool framePending = false;
bool repaintAwaited = false;
// The tick of the last idle call; the next one comes in the tick after.
std::int64_t idleTick = -1;

void drawPendingFrame() {
  if (!framePending) return;
  framePending = false;
  displayCallback();
}

void onRepaint() {
  repaintAwaited = false;
  drawPendingFrame();
}

void onTimer();

void setTimer() {
  timerSet = true;
  browserTimeout(microsUntilAfter(idleTick, elapsedMicros()), onTimer);
}

// One idle call: at most one step, after the frame the last one asked for.
void onTimer() {
  timerSet = false;
  if (!idleWanted) return;
  drawPendingFrame();
  idleTick = tickIndex(elapsedMicros());
  idleCallback();
  if (idleWanted) setTimer();
}

}  // namespace

void setLoopCallbacks(void (*idle)(), void (*display)()) {
  idleCallback = idle;
  displayCallback = display;
}

void installIdle() {
  idleWanted = true;
  if (!timerSet) setTimer();
}

void removeIdle() { idleWanted = false; }

void requestFrame() {
  framePending = true;
  if (repaintAwaited) return;
  repaintAwaited = true;
  browserAnimationFrame(onRepaint);
}
