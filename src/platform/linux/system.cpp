// What the game asks of Linux before anything else runs.

#include "platform/system.h"

#include <cstdlib>

#include "platform/linux/frame_costs.h"
#include "platform/posix/console.h"
#include "platform/posix/streams.h"

void prepareSystem() {
  fillClosedStreams();
  ignoreBrokenPipes();
  keepFramesCheap();
  // The toolkit ends the process when the window is closed.
  std::atexit(consoleEndLine);
}
