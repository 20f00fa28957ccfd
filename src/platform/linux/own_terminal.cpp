#include "platform/linux/own_terminal.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/desktop/window_place.h"
#include "platform/linux/x_properties.h"

namespace {

// The console's text: the widest message and the game-over report's lines,
// with a little room.
constexpr int CONSOLE_COLUMNS = 40;
constexpr int CONSOLE_ROWS = 8;

// How long a message stays when no key is pressed.
constexpr int HOLD_MILLIS = 10000;

// How long a terminal's window may take to be taken in by the window
// manager; only a window that never shows waits this long.
constexpr std::chrono::milliseconds MANAGED_WAIT(5000);
constexpr std::chrono::milliseconds MANAGED_POLL(10);

// _NET_MOVERESIZE_WINDOW's first value: the gravity, which of x, y, width
// and height are given, and that an application asks.
constexpr long MOVE_AND_SIZE = 0xf << 8;
constexpr long FROM_APPLICATION = 1 << 12;

// A window that has gone (a stale WINDOWID) is no terminal to move, not an
// error that ends the game.
int ignoreError(Display *, XErrorEvent *) { return 0; }

bool hasProperty(Display *display, Window window, const char *name) {
  const Atom property = XInternAtom(display, name, True);
  if (property == None) return false;
  int count = 0;
  Atom *properties = XListProperties(display, window, &count);
  bool found = false;
  for (int i = 0; i < count; ++i) found = found || properties[i] == property;
  if (properties != nullptr) XFree(properties);
  return found;
}

// The top-level window that holds `window`: the one the window manager
// manages (it has WM_STATE), else the one just below the root.
Window topLevelOf(Display *display, Window window) {
  for (;;) {
    if (hasProperty(display, window, "WM_STATE")) return window;
    Window root = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return None;
    if (children != nullptr) XFree(children);
    if (parent == root) return window;
    window = parent;
  }
}

bool ownedBy(Display *display, Window window, pid_t process) {
  const std::vector<long> pid = longs(display, window, "_NET_WM_PID", XA_CARDINAL);
  return pid.size() == 1 && pid[0] == process;
}

// The window of the game's parent process: the one WINDOWID names (xterm,
// rxvt), else the only one the window manager lists for it.
Window parentsWindow(Display *display) {
  const pid_t terminal = getppid();
  if (const char *named = std::getenv("WINDOWID")) {
    const Window window = topLevelOf(display, std::strtoul(named, nullptr, 10));
    if (window != None && ownedBy(display, window, terminal)) return window;
  }
  Window found = None;
  int owned = 0;
  for (long client : longs(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW))
    if (ownedBy(display, static_cast<Window>(client), terminal)) {
      found = static_cast<Window>(client);
      ++owned;
    }
  return owned == 1 ? found : None;
}

// A terminal starts the game as soon as it has its window, which the window
// manager then frames; moved before that, the window would go where the
// window manager puts it.
void waitUntilManaged(Display *display, Window window) {
  if (!offers(display, "_NET_MOVERESIZE_WINDOW")) return;
  const auto deadline = std::chrono::steady_clock::now() + MANAGED_WAIT;
  while (!hasProperty(display, window, "WM_STATE") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(MANAGED_POLL);
}

// The drawing area for the console's text, from the terminal's own size
// steps (a character cell) and the room around them; its size as it is
// where it has none.
void consoleSize(Display *display, Window window, int &width, int &height) {
  XSizeHints hints{};
  long given = 0;
  if (XGetWMNormalHints(display, window, &hints, &given) == 0 || (hints.flags & PResizeInc) == 0) return;
  const bool based = (hints.flags & PBaseSize) != 0;
  width = (based ? hints.base_width : 0) + CONSOLE_COLUMNS * hints.width_inc;
  height = (based ? hints.base_height : 0) + CONSOLE_ROWS * hints.height_inc;
}

// The frame's outer corner at the place given (north-west gravity), the
// drawing area of the size given.
void moveAndSize(Display *display, Window window, const ScreenRect &area, const ScreenRect &frame) {
  if (!offers(display, "_NET_MOVERESIZE_WINDOW")) {
    XMoveResizeWindow(display, window, frame.x, frame.y, static_cast<unsigned>(area.width),
                      static_cast<unsigned>(area.height));
    return;
  }
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = XInternAtom(display, "_NET_MOVERESIZE_WINDOW", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = NorthWestGravity | MOVE_AND_SIZE | FROM_APPLICATION;
  request.xclient.data.l[1] = frame.x;
  request.xclient.data.l[2] = frame.y;
  request.xclient.data.l[3] = area.width;
  request.xclient.data.l[4] = area.height;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &request);
}

}  // namespace

// A terminal that runs the game itself makes it the leader of the session
// the terminal belongs to; a shell between them leads it instead.
bool terminalMadeForGame() { return isatty(STDOUT_FILENO) && tcgetsid(STDOUT_FILENO) == getpid(); }

void placeOwnTerminal(Display *display, const ScreenRect &gameFrame) {
  if (!terminalMadeForGame()) return;
  int (*previous)(Display *, XErrorEvent *) = XSetErrorHandler(ignoreError);
  const Window terminal = parentsWindow(display);
  if (terminal != None) {
    waitUntilManaged(display, terminal);
    ScreenRect area = screenRect(display, terminal);
    consoleSize(display, terminal, area.width, area.height);
    const Frame frame = drawnFrame(display, terminal);
    const ScreenRect outer = withFrame(area, frame);
    const ScreenRect beside = placeBeside(freeArea(display), gameFrame, outer.width, outer.height);
    area.width = beside.width - frame.left - frame.right;
    area.height = beside.height - frame.top - frame.bottom;
    moveAndSize(display, terminal, area, beside);
  }
  XSync(display, False);
  XSetErrorHandler(previous);
}

void holdOwnTerminal() {
  termios saved{};
  if (!terminalMadeForGame() || !isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios keyAtOnce = saved;
  keyAtOnce.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keyAtOnce.c_cc[VMIN] = 1;
  keyAtOnce.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &keyAtOnce);
  pollfd key{STDIN_FILENO, POLLIN, 0};
  poll(&key, 1, HOLD_MILLIS);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
}
