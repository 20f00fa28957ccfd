#pragma once

#include <X11/Xlib.h>

// Opens the display the toolkit is to open (`name`; null: DISPLAY) and
// makes sure the game can draw there. Where it cannot (no display, one that
// does not open, no OpenGL on it), it says so in one line with what to do
// on standard error, with no terminal to read it on also in a window on the
// display where that opened, and ends the game with status 1.
Display *openCheckedDisplay(const char *name);
