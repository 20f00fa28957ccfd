/*
 * Builds the rows of text the score window should show, and reads back those in a picture of it,
 * in a form that compares equal. Expected rows come from writing the messages to a TextScreen;
 * seen ones from sorting pixels into ink, ground or neither for readScoreRows.
 */
#include "score_view.h"

#include <optional>

#include "console_messages.h"
#include "desktop.h"
#include "platform/desktop/text_screen.h"
#include "score_cells.h"

namespace {

const Rgb INK{SCORE_INK, SCORE_INK, SCORE_INK};
const Rgb GROUND{SCORE_GROUND, SCORE_GROUND, SCORE_GROUND};

std::vector<std::string> rowsOf(const TextScreen &screen) {
  std::vector<std::string> rows;
  for (std::string row : screen.rows()) {
    // In a blank row nothing is found, and npos + 1 wraps to 0: the row becomes empty but keeps
    // its place.
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

std::vector<std::string> greetingRows() {
  TextScreen screen;
  screen.write(GREETING);
  return rowsOf(screen);
}

std::vector<std::string> reportRows(int score) {
  TextScreen screen;
  screen.write(score > 0 ? scoreLine(score) : GREETING);
  screen.write(gameOverReport(score));
  return rowsOf(screen);
}

std::vector<std::string> textIn(const Frame &frame, const Rect &area, int scale) {
  // Pixels beyond the area or frame are nullopt, which equals neither colour.
  const auto at = [&frame, area](int x, int y) {
    return x < area.width && y < area.height && area.x + x >= 0 && area.y + y >= 0 &&
                   area.x + x < frame.width && area.y + y < frame.height
               ? std::optional<Rgb>(frame.at(area.x + x, area.y + y))
               : std::nullopt;
  };
  return readScoreRows(ScorePixels{[at](int x, int y) { return at(x, y) == INK; },
                                   [at](int x, int y) { return at(x, y) == GROUND; }},
                       scale);
}

std::vector<std::string> textOnScreen(XClient &client, Window score, int scale) {
  Display *x = client.display();
  const Rect area = innerRect(x, score);
  // Captured from the root's origin, so that area's screen coordinates index the frame unchanged.
  const Frame screen =
      client.capture(WindowPlace{DefaultRootWindow(x), 0, 0, area.x + area.width, area.y + area.height});
  return textIn(screen, area, scale);
}

std::string describeRows(const std::vector<std::string> &rows) {
  std::string text;
  for (const std::string &row : rows) text += "|" + row + "|\n";
  return text;
}
