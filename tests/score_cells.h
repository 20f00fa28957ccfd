#pragma once

// Reads the score window's text back from its pixels, cell by cell against
// the game's own font: a cell reads as the one character whose glyph it
// shows pixel for pixel, each font pixel a whole block of `scale` x `scale`
// screen pixels and the rest of the cell ground; as '?' where it shows
// none, as a blurred or wrongly scaled picture does.

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/glyphs.h"
#include "platform/desktop/score_picture.h"

// Whether the picture's pixel at (x, y), y down from its top left corner,
// is ink; anything else is taken for ground only if `ground` says so.
struct ScorePixels {
  std::function<bool(int x, int y)> ink;
  std::function<bool(int x, int y)> ground;
};

inline char readCell(const ScorePixels &pixels, int left, int top, int scale) {
  for (char c = ' '; c <= '~'; ++c) {
    bool same = true;
    for (int y = 0; same && y < CELL_HEIGHT * scale; ++y)
      for (int x = 0; same && x < CELL_WIDTH * scale; ++x) {
        const bool inked = glyphInk(c, x / scale, y / scale - GLYPH_TOP);
        same = inked ? pixels.ink(left + x, top + y) : pixels.ground(left + x, top + y);
      }
    if (same) return c;
  }
  return '?';
}

// The shown rows, trailing blanks cut.
inline std::vector<std::string> readScoreRows(const ScorePixels &pixels, int scale) {
  std::vector<std::string> rows;
  for (int row = 0; row < SCREEN_ROWS; ++row) {
    std::string text;
    for (int column = 0; column < SHOWN_COLUMNS; ++column)
      text += readCell(pixels, (SCORE_MARGIN + column * CELL_WIDTH) * scale,
                       (SCORE_MARGIN + row * CELL_HEIGHT) * scale, scale);
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  return rows;
}
