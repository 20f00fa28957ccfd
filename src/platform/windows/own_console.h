#pragma once

#include "platform/screen_rect.h"

// A console made for the game alone, as Windows makes one for an exe
// double-clicked in Explorer, is sized to the game's text and put beside the
// game's window, whose frame is `gameFrame`: inside the work area and clear
// of the frame where there is room. A console shared with a command prompt
// stays as it is.
void placeOwnConsole(const ScreenRect &gameFrame);
