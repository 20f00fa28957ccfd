#pragma once

#include <string>

#include "frame.h"

// The part `area` of KWin's output as KWin draws it, asked of KWin on the
// session bus at `bus` (its ScreenShot2 interface, which hands the pixels
// over a pipe). KWin answers only callers it trusts, or any caller when it
// runs with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1. Empty if it gives none.
Frame kwinScreenshot(const std::string &bus, const Rect &area);
