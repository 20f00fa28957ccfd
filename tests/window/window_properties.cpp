/*
 * Asks the X server about one window and hands back copies in standard types, so callers free
 * nothing of Xlib's. The functions share no state and may be called in any order. A missing answer
 * is an empty vector for numbers and nullopt for the rest, which keeps "the server did not say"
 * apart from a plain no.
 */
#include "window_properties.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

// Enough for the largest icon property a window carries.
constexpr long MOST_VALUES = 1L << 20;

}  // namespace

std::vector<unsigned long> cardinalProperty(Display *display, Window window, const std::string &name) {
  std::vector<unsigned long> values;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, name.c_str(), False), 0, MOST_VALUES, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    // Xlib hands 32-bit items over as longs.
    if (type == XA_CARDINAL && format == 32) {
      // An absent property leaves type at None, and one of another type is passed over, so both
      // give an empty vector.
      const auto *items = reinterpret_cast<const unsigned long *>(data);
      values.assign(items, items + count);
    }
    XFree(data);
  }
  return values;
}

std::optional<std::pair<std::string, std::string>> windowClass(Display *display, Window window) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return std::nullopt;
  // Copied first, as both strings belong to Xlib and are freed next.
  std::pair<std::string, std::string> names{hint.res_name, hint.res_class};
  XFree(hint.res_name);
  XFree(hint.res_class);
  return names;
}

std::optional<std::string> clientMachine(Display *display, Window window) {
  XTextProperty machine{};
  if (!XGetWMClientMachine(display, window, &machine) || machine.value == nullptr) return std::nullopt;
  // The length comes from nitems, not from a terminating zero.
  std::string name(reinterpret_cast<const char *>(machine.value), machine.nitems);
  XFree(machine.value);
  return name;
}

std::optional<bool> doubleBufferedGl(Display *display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
  XVisualInfo wanted{};
  // glXGetConfig wants an XVisualInfo, but the attributes hold only a Visual, so its ID serves to
  // look one up.
  wanted.visualid = XVisualIDFromVisual(attributes.visual);
  int count = 0;
  XVisualInfo *visual = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
  if (visual == nullptr) return std::nullopt;
  int forGl = 0, doubleBuffered = 0;
  const bool told = glXGetConfig(display, visual, GLX_USE_GL, &forGl) == 0 &&
                    glXGetConfig(display, visual, GLX_DOUBLEBUFFER, &doubleBuffered) == 0;
  XFree(visual);
  if (!told) return std::nullopt;
  return forGl && doubleBuffered;
}
