#pragma once

#include <cstdint>
#include <vector>

#include "platform/desktop/text_screen.h"

// The score window's picture of the screen's text: light glyphs on a dark
// ground, as the web page's console panel has them, inside a margin, every
// pixel of the font `scale` x `scale` screen pixels.

// As many columns as the widest line the game writes, the report's last.
constexpr int SHOWN_COLUMNS = 36;
// Around the text, in font pixels.
constexpr int SCORE_MARGIN = 8;

constexpr std::uint8_t SCORE_GROUND = 0x00;
constexpr std::uint8_t SCORE_INK = 0xd0;

struct ScorePicture {
  int width = 0, height = 0;
  // Red, green and blue of each pixel, the bottom row first, as the
  // graphics library takes them.
  std::vector<std::uint8_t> rgb;
};

// How large the picture is at `scale`.
int scorePictureWidth(int scale);
int scorePictureHeight(int scale);

ScorePicture drawScore(const TextScreen &screen, int scale);
