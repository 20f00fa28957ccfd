/*
 * Counts finished bursts of damage in the connection's event queue and sleeps on its socket only
 * when the queue holds none. Other events met on the way are read and dropped.
 */
#include "damage_watch.h"

#include <poll.h>

#include <stdexcept>

DamageWatch::DamageWatch(Display *display, Window window) : display_(display) {
  int errorBase = 0;
  if (!XDamageQueryExtension(display_, &eventBase_, &errorBase))
    throw std::runtime_error("the X server has no DAMAGE extension");
  // Raw rectangles: one event per damaged rectangle, the last of a request
  // without `more`, and nothing to acknowledge.
  damage_ = XDamageCreate(display_, window, XDamageReportRawRectangles);
  XSync(display_, False);
}

DamageWatch::~DamageWatch() {
  XDamageDestroy(display_, damage_);
  XSync(display_, False);
}

int DamageWatch::takeEvents() {
  int drawn = 0;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type != eventBase_ + XDamageNotify) continue;
    if (!reinterpret_cast<XDamageNotifyEvent &>(event).more) ++drawn;
  }
  return drawn;
}

int DamageWatch::waitForDrawing(std::chrono::microseconds timeout) {
  const int drawn = takeEvents();
  if (drawn > 0 || timeout.count() <= 0) return drawn;
  // The XPending in takeEvents has flushed pending requests and found the queue empty, so news
  // must arrive on the socket. An unrelated event also ends this wait, giving 0 early.
  pollfd connection{ConnectionNumber(display_), POLLIN, 0};
  const auto micros = timeout.count();
  // 1500000 microseconds become 1 s and 500000000 ns.
  const timespec wait{static_cast<time_t>(micros / 1000000), static_cast<long>(micros % 1000000 * 1000)};
  ppoll(&connection, 1, &wait, nullptr);
  return takeEvents();
}
