/*
 * Runs a window manager, and a panel where the desktop has one, on an X display, and measures
 * where windows lie there. DesktopSession starts the programs in a fresh home folder through
 * startProgram(), then polls the display until the manager has announced itself, the work area is
 * set and a frame request is answered. end() stops the programs and removes the folder, from the
 * destructor or when the constructor fails. The work area and rectangle helpers take any open
 * display, and the waiting uses some of them too.
 */
#include "desktop.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "child_process.h"

namespace {

// How long one frame request may wait for its answer before answering() sends another.
constexpr std::chrono::milliseconds ASK_AGAIN(500);

// The values of a window property, at most 1024 of them; empty if it is missing, of another type
// or not of format 32.
std::vector<long> longs(Display *display, Window window, const char *name, Atom type) {
  std::vector<long> values;
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type, &actual,
                         &format, &count, &after, &data) == Success &&
      data != nullptr) {
    // Xlib hands out format 32 as an array of long, even where a long has 64 bits.
    if (format == 32) values.assign(reinterpret_cast<long *>(data), reinterpret_cast<long *>(data) + count);
    XFree(data);
  }
  return values;
}

// The root's property names a window, and that window must carry the same property naming itself.
// If the root gives 0x400003, asking 0x400003 must give 0x400003 again.
bool windowManagerRuns(Display *display) {
  const auto check = longs(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  return check.size() == 1 &&
         longs(display, static_cast<Window>(check[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check;
}

Rect screenOf(Display *display) {
  const int screen = DefaultScreen(display);
  return Rect{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
}

// Whether the desktop is up: its window manager runs, and where it has a
// panel or a toolbar, that has taken its room from the work area.
bool ready(Desktop desktop, const std::string &name) {
  Display *display = XOpenDisplay(name.c_str());
  // A display that cannot be opened yet counts as not up, so the caller can simply ask again.
  if (display == nullptr) return false;
  // Until a work area is published workArea() gives the whole screen, so a lower height shows that
  // the panel has taken its room: 1040 rows of 1080, say. Only the height is compared, so the
  // panel has to lie along the top or bottom.
  const Rect free = workArea(display);
  const bool up =
      windowManagerRuns(display) && (desktop == Desktop::Openbox || free.height < screenOf(display).height);
  XCloseDisplay(display);
  return up;
}

// What there is of a desktop that is not up, for the failure's message.
std::string stateOf(const std::string &name) {
  Display *display = XOpenDisplay(name.c_str());
  if (display == nullptr) return "the display does not open";
  const Rect free = workArea(display);
  std::string state = std::string(windowManagerRuns(display) ? "a" : "no") + " window manager, work area " +
                      std::to_string(free.width) + "x" + std::to_string(free.height) + "+" +
                      std::to_string(free.x) + "+" + std::to_string(free.y);
  XCloseDisplay(display);
  return state;
}

// Whether the window manager has got to its work: a client that asks
// before it does waits for an answer (xterm: five seconds). A request sent
// before it listens goes unheard, so it is asked again until it answers.
// fluxbox never does.
bool answering(Desktop desktop, const std::string &name, std::chrono::milliseconds timeout) {
  if (desktop == Desktop::Fluxbox) return true;
  Display *display = XOpenDisplay(name.c_str());
  if (display == nullptr) return false;
  const bool answered = waitUntil([&] { return windowManagerCaughtUp(display, ASK_AGAIN); }, timeout);
  XCloseDisplay(display);
  return answered;
}

std::string freshHome() {
  // mkdtemp writes the name it chose over the X's in place, so the pattern is the folder's path
  // afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "ziegbar-desktop-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("desktop: no home folder");
  return pattern;
}

}  // namespace

pid_t startProgram(const std::vector<std::string> &command,
                   const std::vector<std::pair<std::string, std::string>> &environment) {
  // Read before the fork: asked in the child, it would be whoever is the parent by then, which is
  // another process if this one has already ended.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    endWithParent(parent);
    const int quiet = open("/dev/null", O_RDWR);
    dup2(quiet, STDIN_FILENO);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    // Set in the child only, so the test's own environment stays as it is. A later entry replaces
    // an earlier one of the same name.
    for (const auto &[name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<const char *> argv;
    argv.reserve(command.size() + 1);
    // cppcheck-suppress useStlAlgorithm ; plainer than std::transform into a back_inserter
    for (const std::string &word : command) argv.push_back(word.c_str());
    // execvp finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execvp(argv[0], const_cast<char *const *>(argv.data()));
    // Reached only if the program could not be executed. _exit leaves out the exit handlers and
    // stream buffers copied from the parent. The caller has its pid all the same and learns of the
    // failure only from the exit status.
    _exit(127);
  }
  if (pid < 0) throw std::runtime_error("cannot start " + command.front());
  return pid;
}

DesktopSession::DesktopSession(Desktop desktop, const std::string &display, std::chrono::milliseconds timeout)
    : home_(freshHome()) {
  try {
    switch (desktop) {
      case Desktop::Openbox:
        start({"openbox"}, display);
        break;
      case Desktop::XfwmWithPanel: {
        // The panel keeps its settings through the session's message bus.
        const std::string bus = "unix:path=" + home_ + "/bus";
        start({"dbus-daemon", "--session", "--nofork", "--address=" + bus}, display);
        // The bus must have its socket before the window manager and the panel are started with
        // its address.
        if (!waitUntil([&] { return std::filesystem::exists(home_ + "/bus"); }, timeout))
          throw std::runtime_error("the session bus did not start");
        start({"xfwm4"}, display, {{"DBUS_SESSION_BUS_ADDRESS", bus}});
        start({"xfce4-panel"}, display, {{"DBUS_SESSION_BUS_ADDRESS", bus}});
        break;
      }
      case Desktop::Fluxbox:
        start({"fluxbox"}, display);
        break;
    }
    // Each wait gets the full timeout for itself. The panel desktop has three of them, so 20
    // seconds can grow to about 60 before this fails.
    if (!waitUntil([&] { return ready(desktop, display); }, timeout))
      throw std::runtime_error("the desktop did not come up on " + display + ": " + stateOf(display));
    if (!answering(desktop, display, timeout))
      throw std::runtime_error("the window manager on " + display + " answers no frame estimate");
  } catch (...) {
    // No destructor runs after a throw in the constructor, so the programs started so far and the
    // folder are cleared away here.
    end();
    throw;
  }
}

DesktopSession::~DesktopSession() { end(); }

void DesktopSession::end() {
  // Last started, first ended: the panel and the window manager go before the bus they use, and
  // the folder only after them all.
  for (auto pid = started_.rbegin(); pid != started_.rend(); ++pid) endChild(*pid);
  started_.clear();
  std::error_code ignored;
  std::filesystem::remove_all(home_, ignored);
}

void DesktopSession::start(const std::vector<std::string> &command, const std::string &display,
                           const std::vector<std::pair<std::string, std::string>> &environment) {
  auto settings = environment;
  // These come after the caller's entries and so win over them. Settings and caches go to the
  // session's own folder, which keeps the user's desktop settings out of the tests.
  settings.insert(settings.end(), {{"DISPLAY", display},
                                   {"HOME", home_},
                                   {"XDG_CONFIG_HOME", home_ + "/config"},
                                   {"XDG_CACHE_HOME", home_ + "/cache"},
                                   {"XDG_DATA_HOME", home_ + "/data"}});
  started_.push_back(startProgram(command, settings));
}

Rect workArea(Display *display) {
  const Window root = DefaultRootWindow(display);
  const auto areas = longs(display, root, "_NET_WORKAREA", XA_CARDINAL);
  const auto current = longs(display, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  // The property holds x, y, width and height for each virtual desktop in turn; those of desktop 2
  // are at 8 to 11.
  const std::size_t first = 4 * (current.empty() ? 0 : static_cast<std::size_t>(current[0]));
  // Also the way out when there is no window manager to set the property, or when it has no entry
  // for the current desktop.
  if (areas.size() < first + 4) return screenOf(display);
  return Rect{static_cast<int>(areas[first]), static_cast<int>(areas[first + 1]),
              static_cast<int>(areas[first + 2]), static_cast<int>(areas[first + 3])};
}

Rect innerRect(Display *display, Window window) {
  XWindowAttributes attributes{};
  Window child = None;
  Rect place;
  // The attributes give a position relative to the parent, which may be a window manager's frame,
  // so the window's own corner is translated to the root instead. An empty Rect stands for
  // failure.
  if (XGetWindowAttributes(display, window, &attributes) == 0 ||
      XTranslateCoordinates(display, window, attributes.root, 0, 0, &place.x, &place.y, &child) == 0)
    return Rect{};
  place.width = attributes.width;
  place.height = attributes.height;
  return place;
}

Rect outerRect(Display *display, Window window) {
  // Climbs until the parent is the root. That ancestor is the frame if the window manager put the
  // window into one, else the window itself.
  for (;;) {
    Window root = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return Rect{};
    // The list of children is not needed, but Xlib allocates it with each query.
    if (children != nullptr) XFree(children);
    if (parent == root) return innerRect(display, window);
    window = parent;
  }
}

bool inside(const Rect &inner, const Rect &outer) {
  // Shared edges count as inside: a window ending at 800 fits an area ending at 800.
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

bool overlap(const Rect &a, const Rect &b) {
  // Rectangles that only touch do not overlap: one ending at 100 and one starting at 100 are
  // apart.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Asks for a frame estimate on behalf of a window that is never mapped. The answer is a property
// the window manager sets on that window, so its change is what is waited for.
bool windowManagerCaughtUp(Display *display, std::chrono::milliseconds timeout) {
  const Window root = DefaultRootWindow(display);
  const Window probe = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
  // Selected before the request goes out, or a quick answer could pass unnoticed.
  XSelectInput(display, probe, PropertyChangeMask);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = probe;
  request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  // Sent to the root with these masks, the message reaches the window manager, which listens there
  // for them.
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(display);
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  const bool answered = waitUntil(
      [&] {
        XEvent event;
        // Changes of other properties are taken off the queue and passed over.
        while (XCheckTypedWindowEvent(display, probe, PropertyNotify, &event))
          if (event.xproperty.atom == extents) return true;
        return false;
      },
      timeout);
  XDestroyWindow(display, probe);
  XSync(display, False);
  return answered;
}
