#pragma once

#include "platform/screen_rect.h"

// The work area (the screen less the task bar) of the monitor nearest to
// the point.
ScreenRect workArea(int x, int y);
