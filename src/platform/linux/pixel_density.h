#pragma once

#include <X11/Xlib.h>

// How many screen pixels the desktop wants for one of a plain 96-DPI
// screen's: Xft.dpi over 96, as toolkits read it from the X resources
// (RESOURCE_MANAGER on the root window); 1 where none is set.
double pixelScale(Display *display);
