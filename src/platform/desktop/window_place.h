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

// Where a console of `width` x `height`, frame included, goes beside the
// game's window (`window`, its outer rectangle) so that the player reads the
// score while playing: inside the free area and clear of the window, to its
// right, else its left, below or above, level with the window's top or left
// edge as far as the free area lets it. Where it fits on no side, it goes to
// the corner of the free area where it covers the least of the window. A
// console larger than the free area is cut to its size.
ScreenRect placeBeside(const ScreenRect &free, const ScreenRect &window, int wantedWidth, int wantedHeight);
