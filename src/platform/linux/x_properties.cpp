/*
 * Reads what the window manager and the server publish about the desktop and its windows, asking
 * afresh on each call. Property lists go through longs, where an empty result stands alike for a
 * missing property, another type or format, and a failed request. The feature check and the free
 * area build on it, the latter falling back to the whole screen.
 */
#include "platform/linux/x_properties.h"

#include <X11/Xatom.h>

#include <algorithm>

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
      // Xlib hands over format-32 items as C longs, whatever the width of a long.
      const long *items = reinterpret_cast<const long *>(data);
      values.assign(items, items + count);
    }
    XFree(data);
  }
  return values;
}

bool offers(Display *display, const char *feature) {
  const Atom wanted = XInternAtom(display, feature, True);
  if (wanted == None) return false;
  const std::vector<long> supported = longs(display, DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM);
  return std::any_of(supported.begin(), supported.end(),
                     [&](long atom) { return static_cast<Atom>(atom) == wanted; });
}

ScreenRect freeArea(Display *display) {
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  const ScreenRect whole{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
  const std::vector<long> areas = longs(display, root, "_NET_WORKAREA", XA_CARDINAL);
  const std::vector<long> current = longs(display, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  // Each desktop has four values (x, y, width, height): desktop 2 starts at item 8 and needs 12
  // items in the list.
  const std::size_t first = 4 * (current.empty() ? 0 : static_cast<std::size_t>(current[0]));
  if (areas.size() < first + 4) return whole;
  return ScreenRect{static_cast<int>(areas[first]), static_cast<int>(areas[first + 1]),
                    static_cast<int>(areas[first + 2]), static_cast<int>(areas[first + 3])};
}

ScreenRect screenRect(Display *display, Window window) {
  XWindowAttributes attributes;
  Window child = None;
  ScreenRect place;
  // The attributes' own x and y are relative to the parent, which may be a frame, so the origin is
  // translated to the root.
  if (XGetWindowAttributes(display, window, &attributes) == 0 ||
      XTranslateCoordinates(display, window, attributes.root, 0, 0, &place.x, &place.y, &child) == 0)
    return place;
  place.width = attributes.width;
  place.height = attributes.height;
  return place;
}
