#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/screen_rect.h"

// What the desktop says on X, read through any connection.

// A property's 32-bit values of `type`; none if the window has no such
// property.
std::vector<long> longs(Display *display, Window window, const char *name, Atom type);

// Whether the window manager offers an EWMH feature (_NET_SUPPORTED).
bool offers(Display *display, const char *feature);

// The current desktop's work area (EWMH's _NET_WORKAREA), else the screen.
ScreenRect freeArea(Display *display);

// Where a window lies on the screen, its border not counted.
ScreenRect screenRect(Display *display, Window window);

// The frame's widths on each side of a window's drawing area, as
// _NET_FRAME_EXTENTS has them.
struct Frame {
  int left = 0, right = 0, top = 0, bottom = 0;
};
