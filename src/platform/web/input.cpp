// Pointer motion as the game expects it, from a mouse or a finger. The
// toolkit's own passive motion hands over the pointer's previous position,
// so the paddle would lag one event behind; the browser's events carry the
// current one.

#include <emscripten/html5.h>

#include <algorithm>

#include "platform/system.h"

namespace {

const char CANVAS[] = "#canvas";
constexpr long NO_FINGER = -1;

void (*passiveMotion)(int x, int y) = nullptr;
// The finger that came down first while none was down; only it moves the
// paddle, until it is lifted.
long followedFinger = NO_FINGER;

// From the canvas's place on the page to its own pixels, also where the
// page shows it scaled. A finger that slides off the canvas stays at its
// edge, where a mouse would leave it.
void moveTo(long shownX, long shownY) {
  int pixelsWide = 0, pixelsHigh = 0;
  double shownWide = 0, shownHigh = 0;
  emscripten_get_canvas_element_size(CANVAS, &pixelsWide, &pixelsHigh);
  emscripten_get_element_css_size(CANVAS, &shownWide, &shownHigh);
  const double scaleX = shownWide > 0 ? pixelsWide / shownWide : 1.0;
  const double scaleY = shownHigh > 0 ? pixelsHigh / shownHigh : 1.0;
  const int x = std::clamp(static_cast<int>(shownX * scaleX), 0, std::max(pixelsWide - 1, 0));
  const int y = std::clamp(static_cast<int>(shownY * scaleY), 0, std::max(pixelsHigh - 1, 0));
  passiveMotion(x, y);
}

EM_BOOL onMouseMove(int, const EmscriptenMouseEvent *event, void *) {
  if (event->buttons != 0) return EM_FALSE;  // a drag moves nothing
  moveTo(event->targetX, event->targetY);
  return EM_TRUE;
}

// A finger on the field is the pointer with no button held. Every touch on
// the canvas is taken, so none scrolls, zooms or navigates the page.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent *event, void *) {
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint &touch = event->touches[i];
    if (!touch.isChanged) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && followedFinger == NO_FINGER) followedFinger = touch.identifier;
    if (touch.identifier != followedFinger) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
      followedFinger = NO_FINGER;
    else
      moveTo(touch.targetX, touch.targetY);
  }
  return EM_TRUE;
}

}  // namespace

void followPointer(void (*moved)(int x, int y)) {
  passiveMotion = moved;
  emscripten_set_mousemove_callback(CANVAS, nullptr, EM_FALSE, onMouseMove);
  emscripten_set_touchstart_callback(CANVAS, nullptr, EM_FALSE, onTouch);
  emscripten_set_touchmove_callback(CANVAS, nullptr, EM_FALSE, onTouch);
  emscripten_set_touchend_callback(CANVAS, nullptr, EM_FALSE, onTouch);
  emscripten_set_touchcancel_callback(CANVAS, nullptr, EM_FALSE, onTouch);
}
