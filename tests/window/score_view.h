#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "frame.h"
#include "x_client.h"

// The score window as the player sees it: its title, and its text read
// back from pixels in the game's own font (score_cells.h), each row
// without its trailing blanks.

inline const char SCORE_TITLE[] = "Ziegbar Punkte";

// What it shows after the greeting; and after a lost ball, the last score
// line with the report below it, or with no point the report below the
// greeting.
std::vector<std::string> greetingRows();
std::vector<std::string> reportRows(int score);

// Its text in `frame`, its drawing area at `area` of the frame, the font
// at `scale`.
std::vector<std::string> textIn(const Frame &frame, const Rect &area, int scale);
// The screen's pixels where the window's drawing area lies.
std::vector<std::string> textOnScreen(XClient &client, Window score, int scale);

// "|row|" a line, for failure messages.
std::string describeRows(const std::vector<std::string> &rows);
