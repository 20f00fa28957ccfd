#pragma once

#include <X11/Xlib.h>

#include "platform/linux/x_properties.h"
#include "platform/screen_rect.h"

// Once the toolkit has shown the game's window: where the window manager
// did not say beforehand how large a frame it draws, the window is moved
// into the free area now that its frame is known, once. Returns the
// window's outer rectangle, frame included, where the window manager puts
// it.
ScreenRect settleWindow(Display *display, Window window);

// The frame around a shown window, as far as the game can tell: the one the
// window manager says it drew (_NET_FRAME_EXTENTS), else the one counted
// for the game's window before it was shown.
Frame frameAround(Display *display, Window window);

// Waits until the window manager has shown `window`, for up to a few
// seconds.
void waitUntilShown(Display *display, Window window);
