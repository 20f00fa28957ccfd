#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the desktop reads of a window (ICCCM and EWMH), and what the server
// says of its visual.

// A property of 32-bit numbers (CARDINAL); empty if there is none.
std::vector<unsigned long> cardinalProperty(Display *display, Window window, const std::string &name);
// WM_CLASS: the instance's name and the class.
std::optional<std::pair<std::string, std::string>> windowClass(Display *display, Window window);
// WM_CLIENT_MACHINE, if set.
std::optional<std::string> clientMachine(Display *display, Window window);

// Whether the window's visual is one for OpenGL with a front and a back
// buffer (GLX); none if the server does not say.
std::optional<bool> doubleBufferedGl(Display *display, Window window);
