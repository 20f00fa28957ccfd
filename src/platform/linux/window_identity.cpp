// Tells the desktop whose window it is: the class that the desktop entry's
// StartupWMClass names, the process, and the icon (ICCCM and EWMH). The
// toolkit sets none of them without a window manager, and no class at all.

#include "platform/linux/window_identity.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <limits.h>
#include <unistd.h>

#include <cstring>

#include "platform/linux/window_icon.h"

namespace {

char CLASS_NAME[] = "ziegbar";
char CLASS[] = "Ziegbar";

void setLongs(Display *display, Window window, const char *name, const unsigned long *values, int count) {
  XChangeProperty(display, window, XInternAtom(display, name, False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(values), count);
}

}  // namespace

void nameWindow(Display *display, Window window) {
  XClassHint hint{CLASS_NAME, CLASS};
  XSetClassHint(display, window, &hint);

  // A process number means something only with the machine it runs on.
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) == 0)
    XChangeProperty(display, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(host), static_cast<int>(std::strlen(host)));
  const unsigned long pid = static_cast<unsigned long>(getpid());
  setLongs(display, window, "_NET_WM_PID", &pid, 1);

  setLongs(display, window, "_NET_WM_ICON", WINDOW_ICON, static_cast<int>(WINDOW_ICON_LENGTH));
}
