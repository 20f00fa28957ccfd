#include <GL/glx.h>
#include <poll.h>

#include <ctime>

#include "platform/system.h"

// The window's context is current from its creation on, so its display is
// the toolkit's connection to the window system.
void waitForInput(std::int64_t micros) {
  if (micros <= 0) return;
  Display *display = glXGetCurrentDisplay();
  // Also sends what is still buffered for the server, such as the last frame.
  if (XPending(display) > 0) return;

  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  const timespec timeout{static_cast<std::time_t>(micros / 1000000),
                         static_cast<long>(micros % 1000000 * 1000)};
  ppoll(&connection, 1, &timeout, nullptr);
}
