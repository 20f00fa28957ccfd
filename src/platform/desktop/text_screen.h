#pragma once

#include <array>
#include <string>

// What a terminal of 40 x 8 characters shows of the console's text: a line
// feed starts the next row at its first column, a row that runs past the
// last column goes on in the next one, and text that needs a ninth row
// scrolls the top one away. A clear leaves every row blank and the cursor
// at the top left.
constexpr int SCREEN_COLUMNS = 40;
constexpr int SCREEN_ROWS = 8;

class TextScreen {
 public:
  TextScreen() { clear(); }

  void write(const std::string &text);
  void clear();

  // Each row as wide as the screen, blank where nothing was written.
  const std::array<std::string, SCREEN_ROWS> &rows() const { return rows_; }

 private:
  std::array<std::string, SCREEN_ROWS> rows_;
  int row_ = 0;
  int column_ = 0;

  void lineFeed();
};
