// Pointer motion as the game expects it. The toolkit's own passive motion
// hands over the pointer's previous position, so the paddle would lag one
// event behind; the browser's mouse events carry the current one.

#include <emscripten/html5.h>

#include "platform/system.h"

namespace {

const char CANVAS[] = "#canvas";

void (*passiveMotion)(int x, int y) = nullptr;

// In the canvas's own pixels, also where the page shows it scaled.
EM_BOOL onPointerMove(int, const EmscriptenMouseEvent *event, void *) {
  if (event->buttons != 0) return EM_FALSE;  // a drag moves nothing
  int pixelsWide = 0, pixelsHigh = 0;
  double shownWide = 0, shownHigh = 0;
  emscripten_get_canvas_element_size(CANVAS, &pixelsWide, &pixelsHigh);
  emscripten_get_element_css_size(CANVAS, &shownWide, &shownHigh);
  const double scaleX = shownWide > 0 ? pixelsWide / shownWide : 1.0;
  const double scaleY = shownHigh > 0 ? pixelsHigh / shownHigh : 1.0;
  passiveMotion(static_cast<int>(event->targetX * scaleX), static_cast<int>(event->targetY * scaleY));
  return EM_TRUE;
}

}  // namespace

void followPointer(void (*moved)(int x, int y)) {
  passiveMotion = moved;
  emscripten_set_mousemove_callback(CANVAS, nullptr, EM_FALSE, onPointerMove);
}
