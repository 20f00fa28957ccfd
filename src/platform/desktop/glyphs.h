#pragma once

// The score window's font, drawn for it: every printable ASCII character as
// a monospace glyph of 5 x 9 pixels, the capitals and digits 7 high with
// two rows below for descenders, in a cell of 6 x 12 that keeps a column
// between characters and rows between lines. Scaled only by whole numbers,
// so each pixel stays sharp.
constexpr int GLYPH_WIDTH = 5;
constexpr int GLYPH_HEIGHT = 9;
constexpr int CELL_WIDTH = 6;
constexpr int CELL_HEIGHT = 12;
// The glyph's place in its cell: flush left, this many rows below the top.
constexpr int GLYPH_TOP = 1;

// Whether the glyph of `c` is inked at (x, y), y down from its top. What is
// not printable ASCII is blank, as a space.
bool glyphInk(char c, int x, int y);
