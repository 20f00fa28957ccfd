// What the game asks of Linux before anything else runs: the standard
// streams, the console's last line and a terminal that may close under it
// (POSIX), and two defaults that make a frame cheap under the software
// renderer most machines without a graphics card use, each only where the
// player has not chosen otherwise. Once the window is there: its name for
// the desktop, its place, and the score window where it has no terminal.

#include "platform/system.h"

#include <GL/glx.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "platform/desktop/command_line.h"
#include "platform/linux/placement.h"
#include "platform/linux/score_window.h"
#include "platform/linux/window_identity.h"
#include "platform/posix/console.h"
#include "platform/posix/streams.h"

namespace {

// A frame borrows a few MiB from the heap for a moment. Given back to the
// system after every frame, they come back as fresh pages to be zeroed and
// faulted in by the next one; kept, they are simply reused.
const int KEPT_HEAP = 64 << 20;

// The renderer's rasterizer threads, one per core by default, spend more
// handing a scene of a few dozen polygons around than drawing it; with none
// it is drawn on the thread that asked for it.
const char RASTERIZER_THREADS[] = "0";

bool playerSetTrim() {
  const char *tunables = std::getenv("GLIBC_TUNABLES");
  return std::getenv("MALLOC_TRIM_THRESHOLD_") != nullptr ||
         (tunables != nullptr && std::strstr(tunables, "glibc.malloc.trim_threshold") != nullptr);
}

// Before the toolkit starts, which loads the renderer.
void keepFramesCheap() {
  if (!playerSetTrim()) mallopt(M_TRIM_THRESHOLD, KEPT_HEAP);
  setenv("LP_NUM_THREADS", RASTERIZER_THREADS, 0);
}

}  // namespace

void prepareSystem(int argc, char **argv) {
  fillClosedStreams();
  takeCommandLine(argc, argv);
  ignoreBrokenPipes();
  outliveTheTerminal();
  keepFramesCheap();
  // The toolkit ends the process when the window is closed.
  std::atexit(consoleEndLine);
}

// Through the toolkit's own connection, on which the window is current.
void introduceWindow() {
  Display *display = glXGetCurrentDisplay();
  const Window window = glXGetCurrentDrawable();
  if (display == nullptr || window == None) return;
  nameWindow(display, window, window);
  const ScreenRect frame = settleWindow(display, window);
  // Started from a menu entry, no terminal shows the console.
  if (!onTerminal()) openScoreBeside(display, window, frame);
  XFlush(display);
}
