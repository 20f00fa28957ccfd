/*
 * Plays the player and the window manager for a test over one X connection. A search by title
 * walks the server's window tree and yields a WindowPlace, which the other methods take to read
 * pixels, aim input or send requests. A place is a snapshot: once the window moves or changes
 * size, it has to be looked up again. Methods that change something end in XSync, so the server
 * has handled the request when they return, though the window's own client may not have reacted
 * yet.
 */
#include "x_client.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>
#include <vector>

namespace {

// Xlib's default handler would end the process on an error such as BadWindow. With this one Xlib
// carries on, and a failed query shows in its return value, zero or null.
int recordError(Display *, XErrorEvent *) { return 0; }

// The length 1024 counts four-byte units, so at most 4096 bytes are read. An absent property, or
// one not made of 8-bit items, gives an empty string.
std::string propertyText(Display *display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  std::string text;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    if (format == 8) text.assign(reinterpret_cast<char *>(data), count);
    XFree(data);
  }
  return text;
}

// The whole title must match byte for byte, in either property, as a client may set just one of
// them.
bool titled(Display *display, Window window, const std::string &title) {
  return propertyText(display, window, XA_WM_NAME) == title ||
         propertyText(display, window, XInternAtom(display, "_NET_WM_NAME", False)) == title;
}

// Goes depth first and tests a window before its children, so a parent wins over a child with the
// same title. An unmapped window is passed over itself, yet its children are still visited.
// XQueryTree lists siblings from bottom to top, so the lowest match is found first.
std::optional<Window> search(Display *display, Window window, const std::string &title) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
      titled(display, window, title))
    return window;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return std::nullopt;
  // Copied so that Xlib's list can be freed before the recursion, which may return early.
  std::vector<Window> below(children, children + count);
  if (children != nullptr) XFree(children);
  for (Window child : below) {
    // cppcheck-suppress useStlAlgorithm ; std::any_of would not keep the window it found
    if (auto found = search(display, child, title)) return found;
  }
  return std::nullopt;
}

// The component `mask` picks from a pixel, scaled to 0..255.
std::uint8_t component(unsigned long pixel, unsigned long mask) {
  // Without this the loop below would never meet a set bit and would not end.
  if (mask == 0) return 0;
  int shift = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    pixel >>= 1;
    ++shift;
  }
  // With mask 0xF800 and pixel 0x8000 both have moved down 11 bits, to 31 and 16, which gives 16 *
  // 255 / 31 = 131; a full 31 gives 255.
  return static_cast<std::uint8_t>((pixel & mask) * 255 / mask);
}

}  // namespace

XClient::XClient(const std::string &display) {
  // The handler holds for the whole process, so it covers other connections too and stays after
  // this client is gone.
  XSetErrorHandler(recordError);
  display_ = XOpenDisplay(display.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot open display " + display);
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
    throw std::runtime_error("display " + display + " has no XTEST");
}

XClient::~XClient() { XCloseDisplay(display_); }

std::optional<WindowPlace> XClient::findWindow(const std::string &title) {
  const Window root = DefaultRootWindow(display_);
  const auto window = search(display_, root, title);
  if (!window) return std::nullopt;
  XWindowAttributes attributes;
  Window child = 0;
  WindowPlace place;
  place.id = *window;
  // The attributes give a position relative to the parent, so the window's origin is translated to
  // the root: inside a frame at 100,50 an offset of 5,20 becomes 105,70. If the window went after
  // the search, this fails and counts as not found.
  if (!XGetWindowAttributes(display_, *window, &attributes) ||
      !XTranslateCoordinates(display_, *window, root, 0, 0, &place.x, &place.y, &child))
    return std::nullopt;
  place.width = attributes.width;
  place.height = attributes.height;
  return place;
}

WindowPlace XClient::waitForWindow(const std::string &title, std::chrono::milliseconds timeout) {
  std::optional<WindowPlace> place;
  if (!waitUntil([&] { return (place = findWindow(title)).has_value(); }, timeout))
    throw std::runtime_error("no window titled \"" + title + "\"");
  return *place;
}

// XGetImage fails if the window is gone or the place is larger than the window now is; the frame
// then stays empty. Pixels are stored row by row from the top.
Frame XClient::capture(const WindowPlace &window) {
  Frame frame;
  XImage *image = XGetImage(display_, window.id, 0, 0, static_cast<unsigned>(window.width),
                            static_cast<unsigned>(window.height), AllPlanes, ZPixmap);
  if (image == nullptr) return frame;
  frame.width = window.width;
  frame.height = window.height;
  frame.pixels.reserve(static_cast<std::size_t>(frame.width) * frame.height);
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      frame.pixels.push_back(Rgb{component(pixel, image->red_mask), component(pixel, image->green_mask),
                                 component(pixel, image->blue_mask)});
    }
  XDestroyImage(image);
  return frame;
}

void XClient::announceWorkArea(const Rect &free) {
  // Xlib takes format 32 data as an array of long, even where a long has 64 bits.
  const long area[] = {free.x, free.y, free.width, free.height};
  XChangeProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_WORKAREA", False),
                  XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(area), 4);
  XSync(display_, False);
}

// The areas go into one flat list, four values for each desktop, so two desktops make eight. The
// current desktop is written last, when the count and the areas it refers to are already in place.
void XClient::announceDesktops(const std::vector<Rect> &free, int current) {
  const Window root = DefaultRootWindow(display_);
  std::vector<long> areas;
  for (const Rect &area : free) areas.insert(areas.end(), {area.x, area.y, area.width, area.height});
  const long count = static_cast<long>(free.size());
  const long front = current;
  XChangeProperty(display_, root, XInternAtom(display_, "_NET_NUMBER_OF_DESKTOPS", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char *>(&count), 1);
  XChangeProperty(display_, root, XInternAtom(display_, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char *>(areas.data()),
                  static_cast<int>(areas.size()));
  XChangeProperty(display_, root, XInternAtom(display_, "_NET_CURRENT_DESKTOP", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char *>(&front), 1);
  XSync(display_, False);
}

// Both the root and the new window carry the property, and both name the new window; that is how
// EWMH lets a reader tell a live window manager from a stale entry. The window is never mapped and
// lasts as long as the connection.
void XClient::announceWindowManager() {
  const Window root = DefaultRootWindow(display_);
  const Window check = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
  const Atom name = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  for (const Window on : {check, root})
    XChangeProperty(display_, on, name, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&check), 1);
  XSync(display_, False);
}

// XTest wants root coordinates: 20 in a window at 100 becomes 120.
void XClient::movePointer(const WindowPlace &window, int x, int y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), window.x + x, window.y + y, CurrentTime);
  XSync(display_, False);
}

void XClient::pressButton(unsigned button) {
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XSync(display_, False);
}

void XClient::releaseButton(unsigned button) {
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  XSync(display_, False);
}

// XTest sends key codes, not symbols, and no modifier is added: a symbol that needs Shift needs
// Shift pressed separately. The key stays down until releaseKey.
void XClient::pressKey(KeySym key) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), True, CurrentTime);
  XSync(display_, False);
}

void XClient::releaseKey(KeySym key) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), False, CurrentTime);
  XSync(display_, False);
}

void XClient::tapKey(KeySym key) {
  pressKey(key);
  releaseKey(key);
}

void XClient::parkPointer() {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), 0, 0, CurrentTime);
  XSync(display_, False);
}

// If the window goes away, the focus reverts to the pointer root.
void XClient::focus(const WindowPlace &window) {
  XSetInputFocus(display_, window.id, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

void XClient::resize(const WindowPlace &window, int width, int height) {
  XResizeWindow(display_, window.id, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(display_, False);
}

// With no event mask the message goes to the client that created the window, which decides itself
// whether to close, so the window may still be there on return.
void XClient::requestClose(const WindowPlace &window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window.id;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window.id, False, NoEventMask, &event);
  XSync(display_, False);
}

// A window without WM_PROTOCOLS makes the query fail, which counts as not offered.
bool XClient::offersClose(const WindowPlace &window) {
  const Atom deleteWindow = XInternAtom(display_, "WM_DELETE_WINDOW", False);
  Atom *protocols = nullptr;
  int count = 0;
  bool offered = false;
  if (XGetWMProtocols(display_, window.id, &protocols, &count)) {
    for (int i = 0; i < count; ++i) offered = offered || protocols[i] == deleteWindow;
    XFree(protocols);
  }
  return offered;
}
