// Pointer motion as the game expects it, from a mouse or a finger. The
// toolkit's own passive motion hands over the pointer's previous position,
// so the paddle would lag one event behind; the browser's events carry the
// current one. On a touch screen the toolkit also makes mouse events of
// its own out of any finger; only the browser's own events count here.

#include <emscripten/emscripten.h>

#include "platform/system.h"

namespace {

// In the canvas's own pixels, also where the page shows it scaled; a finger
// that slides off the canvas stays at its edge, where a mouse leaves it.
// A finger on the field is the pointer with no button held: the one that
// came down first while none was down, until it is lifted. Every touch on
// the canvas is taken, so none scrolls, zooms or navigates the page. The
// canvas is the one the page hands the toolkit.
using Moved = void (*)(int x, int y);
EM_JS(void, listenOnCanvas, (Moved moved), {
  const canvas = Module["canvas"];
  function moveTo(clientX, clientY) {
    const shown = canvas.getBoundingClientRect();
    if (shown.width <= 0 || shown.height <= 0) return;
    const x = Math.floor((clientX - shown.left) * canvas.width / shown.width);
    const y = Math.floor((clientY - shown.top) * canvas.height / shown.height);
    wasmTable.get(moved)(Math.min(Math.max(x, 0), canvas.width - 1),
                         Math.min(Math.max(y, 0), canvas.height - 1));
  }
  canvas.addEventListener(
      "mousemove", function(event) {
        if (!event.isTrusted || event.buttons != 0) return;  // a drag moves nothing
        moveTo(event.clientX, event.clientY);
      });
  const NO_FINGER = -1;
  let finger = NO_FINGER;
  function onTouch(event) {
    event.preventDefault();
    for (const touch of event.changedTouches) {
      if (event.type == "touchstart" && finger == NO_FINGER) finger = touch.identifier;
      if (touch.identifier != finger) continue;
      if (event.type == "touchend" || event.type == "touchcancel")
        finger = NO_FINGER;
      else
        moveTo(touch.clientX, touch.clientY);
    }
  }
  [ "touchstart", "touchmove", "touchend", "touchcancel" ].forEach(
      function(type) { canvas.addEventListener(type, onTouch, {passive : false}); });
});

}  // namespace

void followPointer(void (*moved)(int x, int y)) { listenOnCanvas(moved); }
