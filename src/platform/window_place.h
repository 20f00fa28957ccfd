#pragma once

#include "platform/screen_rect.h"

// Where a window goes on a desktop. `window` is its whole outer rectangle,
// frame and title bar included, where the game wants it; `free` is the
// part of the screen that no panel covers. Where the window fits, it stays;
// otherwise it moves only as far as it must to lie inside: across where it
// reaches past a side, up until its bottom meets the free area's bottom.
// A window larger than the free area keeps its top left corner, and with
// it the title bar, inside.
ScreenRect keepInside(const ScreenRect &window, const ScreenRect &free);
