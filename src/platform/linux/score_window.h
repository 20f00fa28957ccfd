#pragma once

#include <X11/Xlib.h>

#include "platform/screen_rect.h"

// Opens the score window beside the game's window, whose frame lies at
// `gameFrame` now that it is shown: inside the free area and clear of it,
// in the game's identity and group, without ever taking the keyboard.
void openScoreBeside(Display *display, Window game, const ScreenRect &gameFrame);
