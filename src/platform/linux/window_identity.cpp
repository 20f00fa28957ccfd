// Tells the desktop whose window it is: the class that the desktop entry's
// StartupWMClass names, the process, the icon and the window group (ICCCM
// and EWMH). The
// toolkit sets none of these; the machine that the process number belongs
// to (WM_CLIENT_MACHINE) it sets itself.

#include "platform/linux/window_identity.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include "platform/linux/window_icon.h"

namespace {

char CLASS_NAME[] = "ziegbar";
char CLASS[] = "Ziegbar";

void setLongs(Display *display, Window window, const char *name, const unsigned long *values, int count) {
  XChangeProperty(display, window, XInternAtom(display, name, False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(values), count);
}

}  // namespace

void nameWindow(Display *display, Window window, Window leader) {
  XClassHint hint{CLASS_NAME, CLASS};
  XSetClassHint(display, window, &hint);

  const unsigned long pid = static_cast<unsigned long>(getpid());
  setLongs(display, window, "_NET_WM_PID", &pid, 1);

  setLongs(display, window, "_NET_WM_ICON", WINDOW_ICON, static_cast<int>(WINDOW_ICON_LENGTH));

  // Beside what the toolkit put there, its initial state.
  XWMHints *hints = XGetWMHints(display, window);
  XWMHints group{};
  if (hints == nullptr) hints = &group;
  hints->flags |= WindowGroupHint;
  hints->window_group = leader;
  XSetWMHints(display, window, hints);
  if (hints != &group) XFree(hints);
}
