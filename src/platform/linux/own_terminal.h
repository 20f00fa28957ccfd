#pragma once

#include <X11/Xlib.h>

#include "platform/screen_rect.h"

// The terminal made for the game: one that runs the game itself, as a menu
// entry's terminal or `xterm -e ziegbar` does, rather than a shell the
// player started the game from.

// Whether the console is such a terminal.
bool terminalMadeForGame();

// Moves and sizes that terminal's window, through the window manager, to
// the console's text beside the game's window (`gameFrame`, frame
// included) inside the free area. Any other terminal stays where it is.
void placeOwnTerminal(Display *display, const ScreenRect &gameFrame);

// In that terminal, keeps a message in sight until a key is pressed or a
// while has passed, as the terminal closes when the game ends.
void holdOwnTerminal();
