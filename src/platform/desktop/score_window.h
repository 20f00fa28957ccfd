#pragma once

#include <string>

#include "platform/screen_rect.h"

// The score window: a second window of the game's own that shows what a
// terminal of the console would show (text_screen.h), for a game started
// without one. It is drawn only when its text changes or the desktop asks,
// and closing it leaves the game playing; closing the game's window ends
// the game, and both go.

// Opens it with the outer corner of its frame at (place.x, place.y) and a
// drawing area of place.width x place.height, the font at `scale`.
// `introduce` runs once it exists, while it is the current window, to tell
// the desktop what it is; the game's window, current before, is current
// again after.
void openScoreWindow(const ScreenRect &place, int scale, void (*introduce)());

// The drawing area the score window needs at `scale`.
int scoreWindowWidth(int scale);
int scoreWindowHeight(int scale);

// Each system's console hands on its text, whether the window is open or
// not.
void showOnScoreWindow(const std::string &text);
void clearScoreWindow();
