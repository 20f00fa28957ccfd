// Where the window opens on X: inside the free area that the window manager
// announces, read from the display the toolkit is to open, with the frame
// the window manager says it will draw around the window.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/desktop/window_place.h"
#include "platform/system.h"

namespace {

// How long a window manager that offers frame estimates may take to give
// one; without an answer the window is placed as if it had no frame.
constexpr std::chrono::milliseconds FRAME_ESTIMATE_WAIT(250);

// The frame's widths, as _NET_FRAME_EXTENTS has them.
struct Frame {
  long left = 0, right = 0, top = 0, bottom = 0;
};

// The display the toolkit opens: the last -display argument, else DISPLAY
// (a null name).
const char *displayName(int argc, char **argv) {
  const char *name = nullptr;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-display") == 0) name = argv[++i];
  return name;
}

// A property's 32-bit values; none if the window has no such property.
std::vector<long> longs(Display *display, Window window, const char *name, Atom type) {
  std::vector<long> values;
  const Atom property = XInternAtom(display, name, True);
  if (property == None) return values;
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actual, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    if (actual == type && format == 32) {
      const long *items = reinterpret_cast<const long *>(data);
      values.assign(items, items + count);
    }
    XFree(data);
  }
  return values;
}

// The current desktop's work area (EWMH's _NET_WORKAREA), else the screen.
ScreenRect freeArea(Display *display) {
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  const ScreenRect whole{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
  const std::vector<long> areas = longs(display, root, "_NET_WORKAREA", XA_CARDINAL);
  const std::vector<long> current = longs(display, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  const std::size_t first = 4 * (current.empty() ? 0 : static_cast<std::size_t>(current[0]));
  if (areas.size() < first + 4) return whole;
  return ScreenRect{static_cast<int>(areas[first]), static_cast<int>(areas[first + 1]),
                    static_cast<int>(areas[first + 2]), static_cast<int>(areas[first + 3])};
}

bool offers(Display *display, const char *feature) {
  const Atom wanted = XInternAtom(display, feature, True);
  if (wanted == None) return false;
  const std::vector<long> supported = longs(display, DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM);
  return std::any_of(supported.begin(), supported.end(),
                     [&](long atom) { return static_cast<Atom>(atom) == wanted; });
}

// Waits for a change of `property` on `window`, up to `wait`.
bool waitForProperty(Display *display, Window window, Atom property, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    XEvent event;
    while (XCheckTypedWindowEvent(display, window, PropertyNotify, &event))
      if (event.xproperty.atom == property) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{ConnectionNumber(display), POLLIN, 0};
    poll(&ready, 1, static_cast<int>(left.count()));
  }
}

// The frame the window manager will draw around a window of this size, as
// it estimates it for a window not yet mapped (_NET_REQUEST_FRAME_EXTENTS).
Frame frameFor(Display *display, int width, int height) {
  if (!offers(display, "_NET_REQUEST_FRAME_EXTENTS")) return {};
  const Window root = DefaultRootWindow(display);
  const Window probe = XCreateSimpleWindow(display, root, 0, 0, static_cast<unsigned>(width),
                                           static_cast<unsigned>(height), 0, 0, 0);
  XSelectInput(display, probe, PropertyChangeMask);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = probe;
  request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(display);
  Frame frame;
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  if (waitForProperty(display, probe, extents, FRAME_ESTIMATE_WAIT)) {
    const std::vector<long> widths = longs(display, probe, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (widths.size() == 4) frame = Frame{widths[0], widths[1], widths[2], widths[3]};
  }
  XDestroyWindow(display, probe);
  return frame;
}

}  // namespace

// The toolkit asks for the frame's outer corner at the place it is given,
// and the window manager puts it there (north-west gravity), the drawing
// area inside.
ScreenRect placeWindow(int argc, char **argv, const ScreenRect &wanted) {
  Display *display = XOpenDisplay(displayName(argc, argv));
  if (display == nullptr) return wanted;  // the toolkit will say why
  const Frame frame = frameFor(display, wanted.width, wanted.height);
  const ScreenRect outer{wanted.x, wanted.y, wanted.width + static_cast<int>(frame.left + frame.right),
                         wanted.height + static_cast<int>(frame.top + frame.bottom)};
  const ScreenRect placed = keepInside(outer, freeArea(display));
  XCloseDisplay(display);
  return ScreenRect{placed.x, placed.y, wanted.width, wanted.height};
}
