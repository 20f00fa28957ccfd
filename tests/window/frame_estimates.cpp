/*
 * Offers frame estimates on the root window and answers requests for them from a thread. Each
 * request names a window, and the answer is a property written on that window. The constructor
 * finishes with the connection before the thread starts, and the destructor closes it after the
 * join, so one thread at a time uses it.
 */
#include "frame_estimates.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <stdexcept>

namespace {

// How often the answering thread looks whether it is to stop.
constexpr int STOP_CHECK_MILLIS = 20;

}  // namespace

FrameEstimates::FrameEstimates(const std::string &display, const FrameWidths &frame) : frame_(frame) {
  display_ = XOpenDisplay(display.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot open display " + display);
  const Window root = DefaultRootWindow(display_);
  // Xlib takes format 32 data as an array of long, even where long has 64 bits.
  const long supported[] = {static_cast<long>(XInternAtom(display_, "_NET_REQUEST_FRAME_EXTENTS", False))};
  XChangeProperty(display_, root, XInternAtom(display_, "_NET_SUPPORTED", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char *>(supported), 1);
  // The request comes as a client message to the root window.
  XSelectInput(display_, root, SubstructureNotifyMask);
  // Once the server has handled the offer and the event selection, a client that asks after
  // construction is heard.
  XSync(display_, False);
  answering_ = std::thread([this] { answer(); });
}

FrameEstimates::~FrameEstimates() {
  // The flag must be set before the join, or the loop would not end.
  done_ = true;
  answering_.join();
  XCloseDisplay(display_);
}

void FrameEstimates::answer() {
  const Atom request = XInternAtom(display_, "_NET_REQUEST_FRAME_EXTENTS", False);
  const Atom extents = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
  // In EWMH's order.
  const long widths[] = {frame_.left, frame_.right, frame_.top, frame_.bottom};
  while (!done_) {
    pollfd ready{ConnectionNumber(display_), POLLIN, 0};
    // Events Xlib has already read no longer show on the socket, so its queue is checked before
    // poll. The timeout bounds how long the destructor waits.
    if (XPending(display_) == 0 && poll(&ready, 1, STOP_CHECK_MILLIS) <= 0) continue;
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != ClientMessage || event.xclient.message_type != request) continue;
      XChangeProperty(display_, event.xclient.window, extents, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char *>(widths), 4);
      XFlush(display_);
    }
  }
}
