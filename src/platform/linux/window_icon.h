#pragma once

#include <cstddef>

// The game's icon in a few sizes, as _NET_WM_ICON holds it: for each size
// its width and height, then its pixels row by row as ARGB, one to a long,
// as Xlib takes 32-bit properties. Drawn from data/ziegbar.svg at build
// time (window_icon.cpp in the build folder).
extern const unsigned long WINDOW_ICON[];
extern const std::size_t WINDOW_ICON_LENGTH;
