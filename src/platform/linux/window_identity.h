#pragma once

#include <X11/Xlib.h>

// Tells the desktop whose window it is: its class, its process, its icon,
// and the group of the game's windows, led by the game's own window.
void nameWindow(Display *display, Window window, Window leader);
