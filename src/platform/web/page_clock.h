#pragma once

// The page's time as the game sees it: it stands still while the page is
// hidden, so a game in a background tab neither moves nor falls behind.
// elapsedMicros (system.h) and calendarSeconds (game/platform.h) read it.

// From now on; before anything reads the clocks.
void startPageClock();
// The page went out of sight, or came back.
void pageHidden();
void pageShown();
