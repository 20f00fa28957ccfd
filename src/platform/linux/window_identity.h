#pragma once

#include <X11/Xlib.h>

// Tells the desktop whose window it is: its class, its process and its icon.
void nameWindow(Display *display, Window window);
