// The canvas's pixels follow its size on the page times the device's pixel
// ratio, after a resize or a zoom too, so the field is sharp on any screen.
// The toolkit leaves the viewport where the first size put it, so it is set
// here; the game reads the new width back as it always does.

#include "platform/web/canvas_size.h"

#include <GL/gl.h>
#include <emscripten/emscripten.h>

#include "game/platform.h"

namespace {

void fitViewport(int pixelsWide, int pixelsHigh) {
  glViewport(0, 0, pixelsWide, pixelsHigh);
  requestFrame();
}

// The page's size times the ratio, whenever either changes; the first
// report comes with the first repaint, once the window and its graphics
// exist. The canvas is the one the page hands the toolkit.
using Fitted = void (*)(int pixelsWide, int pixelsHigh);
EM_JS(void, observeCanvas, (Fitted fitted), {
  const canvas = Module["canvas"];
  function measure() {
    const shown = canvas.getBoundingClientRect();
    const wide = Math.round(shown.width * devicePixelRatio);
    const high = Math.round(shown.height * devicePixelRatio);
    if (wide <= 0 || high <= 0 || (wide == canvas.width && high == canvas.height)) return;
    canvas.width = wide;
    canvas.height = high;
    wasmTable.get(fitted)(wide, high);
  }
  // A zoom or another screen changes the ratio; the query holds for one.
  function followRatio() {
    matchMedia("(resolution: " + devicePixelRatio + "dppx)")
        .addEventListener("change",
                          function() {
                            measure();
                            followRatio();
                          },
                          {"once" : true});
  }
  new ResizeObserver(measure).observe(canvas);
  followRatio();
});

}  // namespace

void followCanvasSize() { observeCanvas(fitViewport); }
