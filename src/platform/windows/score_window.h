#pragma once

#include "platform/screen_rect.h"

// A console that is the game's alone, as Windows makes one for an exe
// double-clicked in Explorer, is given back before anything is written to
// it: its window goes, and the score window shows the console's text
// beside the game's. Windows Terminal hosts such a console in a window no
// program can move. A console shared with a command prompt stays as it is.
void giveOwnConsoleBack();
bool consoleGivenBack();

// Opens the score window beside the game's window, whose frame is
// `gameFrame`: inside the work area and clear of it, never active.
void openScoreBeside(const ScreenRect &gameFrame);
