#pragma once

#include <X11/Xlib.h>

#include <string>

// Shows `message` in a small window of its own on `display`, drawn by the
// X server alone (a core font), until the player closes it or a while has
// passed: for a player who has no terminal to read it on, on a display
// where OpenGL is what is missing.
void showMessage(Display *display, const std::string &message);
