/*
 * Turns the text screen into an RGB bitmap: drawScore fills it with the ground colour, asks
 * glyphInk about each font pixel of the shown cells, and ink paints each hit as a square block.
 * Positions stay in font pixels until the call to ink multiplies them by the scale.
 */
#include "platform/desktop/score_picture.h"

#include "platform/desktop/glyphs.h"

namespace {

constexpr std::size_t CHANNELS = 3;

void ink(ScorePicture &picture, int x, int y, int scale) {
  for (int dy = 0; dy < scale; ++dy) {
    // Rows are stored bottom first while y counts down, so y 0 lands in row height - 1.
    const int row = picture.height - 1 - (y + dy);
    for (int dx = 0; dx < scale; ++dx) {
      const std::size_t at = static_cast<std::size_t>(row * picture.width + x + dx) * CHANNELS;
      for (std::size_t channel = 0; channel < CHANNELS; ++channel) picture.rgb[at + channel] = SCORE_INK;
    }
  }
}

}  // namespace

// At scale 1 this is 36 * 6 + 2 * 8 = 232 pixels.
int scorePictureWidth(int scale) { return (SHOWN_COLUMNS * CELL_WIDTH + 2 * SCORE_MARGIN) * scale; }

int scorePictureHeight(int scale) { return (SCREEN_ROWS * CELL_HEIGHT + 2 * SCORE_MARGIN) * scale; }

ScorePicture drawScore(const TextScreen &screen, int scale) {
  ScorePicture picture;
  picture.width = scorePictureWidth(scale);
  picture.height = scorePictureHeight(scale);
  picture.rgb.assign(
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * CHANNELS,
      SCORE_GROUND);
  for (int row = 0; row < SCREEN_ROWS; ++row)
    for (int column = 0; column < SHOWN_COLUMNS; ++column) {
      const char c = screen.rows()[row][column];
      const int left = SCORE_MARGIN + column * CELL_WIDTH;
      const int top = SCORE_MARGIN + row * CELL_HEIGHT + GLYPH_TOP;
      for (int y = 0; y < GLYPH_HEIGHT; ++y)
        for (int x = 0; x < GLYPH_WIDTH; ++x)
          if (glyphInk(c, x, y)) ink(picture, (left + x) * scale, (top + y) * scale, scale);
    }
  return picture;
}
