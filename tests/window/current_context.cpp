/*
 * Gives a test its own X connection with a GLX context current on a small window that is never
 * mapped, and sends client messages to windows. The constructor leaves the context current on the
 * calling thread and the destructor releases it, so both belong on the same thread.
 */
#include "current_context.h"

#include <stdexcept>

CurrentContext::CurrentContext(const std::string &display) {
  display_ = XOpenDisplay(display.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot open display " + display);
  int wanted[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
  XVisualInfo *visual = glXChooseVisual(display_, DefaultScreen(display_), wanted);
  if (visual == nullptr) {
    // The destructor does not run for a constructor that throws, so the connection is closed here.
    XCloseDisplay(display_);
    throw std::runtime_error("no GLX visual on " + display);
  }
  const Window root = DefaultRootWindow(display_);
  XSetWindowAttributes attributes{};
  // The visual may differ from the root's, and X then refuses a window without a colormap of that
  // visual.
  attributes.colormap = XCreateColormap(display_, root, visual->visual, AllocNone);
  window_ = XCreateWindow(display_, root, 0, 0, 100, 100, 0, visual->depth, InputOutput, visual->visual,
                          CWColormap, &attributes);
  context_ = glXCreateContext(display_, visual, nullptr, True);
  XFree(visual);
  glXMakeCurrent(display_, window_, context_);
  XSync(display_, False);
}

CurrentContext::~CurrentContext() {
  // A context that is still current would not be destroyed until it is released.
  glXMakeCurrent(display_, None, nullptr);
  if (context_ != nullptr) glXDestroyContext(display_, context_);
  XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}

void sendEvent(Display *from, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(from, "ZIEGBAR_TEST", False);
  event.xclient.format = 32;
  XSendEvent(from, window, False, NoEventMask, &event);
  XSync(from, False);
}
