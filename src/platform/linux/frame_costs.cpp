#include "platform/linux/frame_costs.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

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

}  // namespace

void keepFramesCheap() {
  if (!playerSetTrim()) mallopt(M_TRIM_THRESHOLD, KEPT_HEAP);
  setenv("LP_NUM_THREADS", RASTERIZER_THREADS, 0);
}
