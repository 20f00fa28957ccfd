#pragma once

// What the game's windows are measured by on Windows.

// Windows' own measure of a screen at 100 %.
constexpr int PLAIN_DPI = 96;

// The screen's pixel density, PLAIN_DPI at 100 %.
int screenDpi();
// The outer width and height of a top-level window of the toolkit's
// around a drawing area of `width` x `height`: its frame and title bar.
void framedSize(int width, int height, int &outerWidth, int &outerHeight);
