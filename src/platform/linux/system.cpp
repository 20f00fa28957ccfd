// What the game asks of Linux before anything else runs.

#include <cstdlib>

#include "game/platform.h"
#include "platform/linux/console.h"
#include "platform/linux/frame_costs.h"

void prepareSystem() {
  keepFramesCheap();
  // The toolkit ends the process when the window is closed.
  std::atexit(consoleEndLine);
}
