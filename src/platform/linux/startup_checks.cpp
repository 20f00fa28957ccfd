#include "platform/linux/startup_checks.h"

#include <GL/glx.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/linux/message_window.h"
#include "platform/posix/streams.h"

namespace {

// Standard error is the log on a menu launch; there the message is also
// shown on `display`, where one opened.
[[noreturn]] void giveUp(const std::string &message, Display *display = nullptr) {
  std::fputs((message + "\n").c_str(), stderr);
  std::fflush(stderr);
  if (display != nullptr && !onTerminal()) showMessage(display, message);
  std::exit(1);
}

// The graphics library reports a context the server refuses as an X error;
// the check takes it rather than the default report, which ends the game.
bool refused = false;
int noteRefusal(Display *, XErrorEvent *) {
  refused = true;
  return 0;
}

// A double-buffered RGBA context for a window, as the toolkit asks for.
bool drawsOpenGl(Display *display) {
  const int wanted[] = {
      GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_DOUBLEBUFFER, True, None};
  int count = 0;
  GLXFBConfig *configs = glXChooseFBConfig(display, DefaultScreen(display), wanted, &count);
  if (configs == nullptr) return false;
  refused = false;
  int (*previous)(Display *, XErrorEvent *) = XSetErrorHandler(noteRefusal);
  GLXContext context =
      count > 0 ? glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True) : nullptr;
  XSync(display, False);
  XSetErrorHandler(previous);
  XFree(configs);
  if (context != nullptr) glXDestroyContext(display, context);
  return context != nullptr && !refused;
}

}  // namespace

Display *openCheckedDisplay(const char *name) {
  const char *shown = name != nullptr ? name : std::getenv("DISPLAY");
  const char *wayland = std::getenv("WAYLAND_DISPLAY");
  const bool none = shown == nullptr || *shown == '\0';
  if (none && wayland != nullptr && *wayland != '\0')
    giveUp(
        "Ziegbar laeuft ueber Xwayland, und Xwayland fehlt in dieser Wayland-Sitzung: bitte das Paket "
        "xwayland "
        "installieren.");
  if (none)
    giveUp(
        "Ziegbar braucht eine grafische Sitzung (DISPLAY ist nicht gesetzt): bitte das Spiel dort starten.");
  const std::string display(shown);
  Display *opened = XOpenDisplay(name);
  if (opened == nullptr)
    giveUp("Ziegbar kann die Anzeige " + display +
           " nicht oeffnen: bitte das Spiel in einer laufenden grafischen Sitzung starten.");
  int error = 0, event = 0;
  if (glXQueryExtension(opened, &error, &event) == False)
    giveUp(
        "Die Anzeige " + display +
            " kann kein OpenGL (GLX fehlt): bitte das Spiel in einer grafischen Sitzung mit OpenGL starten.",
        opened);
  if (!drawsOpenGl(opened))
    giveUp("Ziegbar bekommt auf der Anzeige " + display +
               " kein OpenGL zum Zeichnen: bitte die OpenGL-Treiber (Mesa) pruefen.",
           opened);
  return opened;
}
