// The window in the browser: the page holds the canvas where the game wants
// it, and a page has no desktop to be known to.

#include "platform/system.h"

ScreenRect placeWindow(int, char **, const ScreenRect &wanted) { return wanted; }

void introduceWindow() {}
