#include "platform/desktop/text_screen.h"

void TextScreen::clear() {
  rows_.fill(std::string(SCREEN_COLUMNS, ' '));
  row_ = 0;
  column_ = 0;
}

// The game's console goes through the terminal's line discipline, which
// turns each line feed into a return and a feed.
void TextScreen::write(const std::string &text) {
  for (const char c : text) {
    if (c == '\n') {
      lineFeed();
      continue;
    }
    // As terminals do, a full row wraps only when more comes, so a line
    // of exactly the screen's width takes one row.
    if (column_ == SCREEN_COLUMNS) lineFeed();
    rows_[row_][column_++] = c;
  }
}

void TextScreen::lineFeed() {
  column_ = 0;
  if (row_ + 1 < SCREEN_ROWS) {
    ++row_;
    return;
  }
  for (int row = 0; row + 1 < SCREEN_ROWS; ++row) rows_[row] = rows_[row + 1];
  rows_[SCREEN_ROWS - 1] = std::string(SCREEN_COLUMNS, ' ');
}
