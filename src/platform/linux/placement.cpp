// Where the window opens on X: inside the free area that the window manager
// announces, read from the display the toolkit is to open, with the frame
// the window manager says it will draw around the window, and the size
// scaled to the screen's pixel density. Where the window manager does not
// say its frame beforehand, the window is put right once it is shown.

#include "platform/linux/placement.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/desktop/window_place.h"
#include "platform/linux/pixel_density.h"
#include "platform/linux/startup_checks.h"
#include "platform/linux/x_properties.h"
#include "platform/system.h"

namespace {

// How long a window manager that offers frame estimates may take to give
// one; without an answer the window is put right once it is shown.
constexpr std::chrono::milliseconds FRAME_ESTIMATE_WAIT(250);

// How long a window manager may take to show the window; only one that
// never does waits this long.
constexpr std::chrono::milliseconds SHOW_WAIT(5000);
constexpr std::chrono::milliseconds SHOW_POLL(10);

// What a window manager that tells nothing of its frame is taken to draw,
// at 96 DPI: a title bar and borders as large as desktops draw them.
constexpr Frame FRAME_ALLOWANCE{8, 8, 32, 8};

// Whether the frame was known before the window was shown, and the one
// counted then.
bool frameKnown = false;
Frame counted;
// Where the frame's outer corner was asked to go.
int askedX = 0, askedY = 0;

// The display the toolkit opens: the last -display argument, else DISPLAY
// (a null name).
const char *displayName(int argc, char **argv) {
  const char *name = nullptr;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-display") == 0) name = argv[++i];
  return name;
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
// it estimates it for a window not yet mapped (_NET_REQUEST_FRAME_EXTENTS);
// false where it offers none or gives none in time.
bool estimateFrame(Display *display, int width, int height, Frame &frame) {
  if (!offers(display, "_NET_REQUEST_FRAME_EXTENTS")) return false;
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
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  bool answered = false;
  if (waitForProperty(display, probe, extents, FRAME_ESTIMATE_WAIT)) {
    const std::vector<long> widths = longs(display, probe, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    answered = widths.size() == 4;
    if (answered)
      frame = Frame{static_cast<int>(widths[0]), static_cast<int>(widths[1]), static_cast<int>(widths[2]),
                    static_cast<int>(widths[3])};
  }
  XDestroyWindow(display, probe);
  return answered;
}

// EWMH's check: a window the window manager names, which names it back.
bool windowManagerRuns(Display *display) {
  const std::vector<long> check =
      longs(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.size() != 1) return false;
  const Window named = static_cast<Window>(check[0]);
  const std::vector<long> back = longs(display, named, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  return back.size() == 1 && static_cast<Window>(back[0]) == named;
}

// The frame to count in before the window is shown: the window manager's
// estimate; the allowance where a window manager runs that offers none; no
// frame where none runs, or where one offers an estimate but does not give
// it, since such a one says the frame once the window is shown.
Frame frameBeforehand(Display *display, int width, int height, double scale) {
  Frame frame;
  frameKnown = estimateFrame(display, width, height, frame);
  if (frameKnown || offers(display, "_NET_REQUEST_FRAME_EXTENTS") || !windowManagerRuns(display))
    return frame;
  frameKnown = true;
  const auto scaled = [scale](int pixels) { return static_cast<int>(std::lround(pixels * scale)); };
  return Frame{scaled(FRAME_ALLOWANCE.left), scaled(FRAME_ALLOWANCE.right), scaled(FRAME_ALLOWANCE.top),
               scaled(FRAME_ALLOWANCE.bottom)};
}

bool shown(Display *display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

}  // namespace

void waitUntilShown(Display *display, Window window) {
  const auto deadline = std::chrono::steady_clock::now() + SHOW_WAIT;
  while (!shown(display, window) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(SHOW_POLL);
}

// The toolkit asks for the frame's outer corner at the place it is given,
// and the window manager puts it there (north-west gravity), the drawing
// area inside.
ScreenRect placeWindow(int argc, char **argv, const ScreenRect &wanted) {
  Display *display = openCheckedDisplay(displayName(argc, argv));
  const double scale = pixelScale(display);
  const int width = static_cast<int>(std::lround(wanted.width * scale));
  const int height = static_cast<int>(std::lround(wanted.height * scale));
  const Frame frame = counted = frameBeforehand(display, width, height, scale);
  const ScreenRect outer{wanted.x, wanted.y, width + frame.left + frame.right,
                         height + frame.top + frame.bottom};
  const ScreenRect placed = keepInside(outer, freeArea(display));
  askedX = placed.x;
  askedY = placed.y;
  XCloseDisplay(display);
  return ScreenRect{placed.x, placed.y, width, height};
}

// A window manager that draws more than it says, such as a shadow, places
// the frame it would say where it is asked to.
Frame frameAround(Display *display, Window window) {
  const std::vector<long> told = longs(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (told.size() != 4) return counted;
  return Frame{static_cast<int>(told[0]), static_cast<int>(told[1]), static_cast<int>(told[2]),
               static_cast<int>(told[3])};
}

// The frame's outer corner is where it was asked to go: the window manager
// puts it there, though in its own time (weston moves a frame there only
// after the window is shown, so what the server says now may be a place it
// is about to leave). A frame not known beforehand is the one the window
// manager says it drew (_NET_FRAME_EXTENTS); the window moves the least
// that brings it all inside the free area.
ScreenRect settleWindow(Display *display, Window window) {
  waitUntilShown(display, window);
  const ScreenRect area = screenRect(display, window);
  const Frame frame = frameAround(display, window);
  const ScreenRect outer{askedX, askedY, area.width + frame.left + frame.right,
                         area.height + frame.top + frame.bottom};
  if (frameKnown || longs(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL).size() != 4) return outer;
  const ScreenRect inside = keepInside(outer, freeArea(display));
  if (inside.x != outer.x || inside.y != outer.y) XMoveWindow(display, window, inside.x, inside.y);
  return inside;
}
