// What the game asks of the browser before anything else runs: the page's
// clock, told when the page goes out of sight and comes back, and a canvas
// that keeps as many pixels as it shows.

#include "platform/system.h"

#include <emscripten/html5.h>

#include "platform/web/canvas_size.h"
#include "platform/web/page_clock.h"

namespace {

EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent *event, void *) {
  if (event->hidden)
    pageHidden();
  else
    pageShown();
  return EM_FALSE;
}

}  // namespace

// A page has no command line.
void prepareSystem(int, char **) {
  startPageClock();
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
  followCanvasSize();
}
