// What the score window shows: a 40 x 8 terminal's screen of the console's
// text, and its picture in the game's font, read back cell by cell.

#include "platform/desktop/score_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "console_messages.h"
#include "platform/desktop/glyphs.h"
#include "platform/desktop/text_screen.h"
#include "score_cells.h"

namespace {

// Each row must come padded to the full width and is then cut after its last non-blank. For an
// all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the erase leaves an empty
// string.
std::vector<std::string> shown(const TextScreen &screen) {
  std::vector<std::string> rows;
  for (std::string row : screen.rows()) {
    EXPECT_EQ(row.size(), static_cast<std::size_t>(SCREEN_COLUMNS));
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

struct ScreenCase {
  const char *name;
  std::vector<std::string> writes;  // "" clears
  std::vector<std::string> rows;
};

// These strings stand ahead of SCREENS because it copies them: globals in one source file are
// initialised in the order of their definitions.
const std::string REPORT_LINE = " LEERTASTE zum neu starten druecken.";
const std::string FORTY(SCREEN_COLUMNS, 'x');

// The two cases with FORTY pin down the wrap: a 41st character goes to the next row, while a line
// feed right after the 40th moves down one row, not two. In the last case ten lines meet eight
// rows, so 1 and 2 scroll away.
const ScreenCase SCREENS[] = {
    {"Greeting",
     {GREETING},
     {"", "  Viel Spass mit Ziegbar", "", "  Zum Starten LEERTASTE druecken", "", "", "", ""}},
    // No point before the ball is lost: the report below the greeting
    // needs a ninth row, and the top one goes.
    {"ReportBelowTheGreetingScrolls",
     {GREETING, gameOverReport(0)},
     {"  Viel Spass mit Ziegbar", "", "  Zum Starten LEERTASTE druecken", "  GAME OVER", "", "0 PUNKTE !", "",
      REPORT_LINE}},
    {"ReportBelowTheLastScoreLine",
     {GREETING, "", scoreLine(1), "", scoreLine(12), gameOverReport(12)},
     {"", "  12 PUNKTE !", "", "  GAME OVER", "", "12 PUNKTE !", "", REPORT_LINE}},
    {"ClearPutsTheCursorHome", {"a\nb\nc", "", "d"}, {"d", "", "", "", "", "", "", ""}},
    {"LongLineGoesOnInTheNextRow", {FORTY + "yz"}, {FORTY, "yz", "", "", "", "", "", ""}},
    {"FullRowThenLineFeedTakesOneRow", {FORTY + "\nz"}, {FORTY, "z", "", "", "", "", "", ""}},
    {"ManyLinesKeepTheLastEight",
     {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10"},
     {"3", "4", "5", "6", "7", "8", "9", "10"}},
};

// GoogleTest finds this through the namespace of ScreenCase, so it has to stay beside the type; a
// failure then names the case.
void PrintTo(const ScreenCase &c, std::ostream *out) { *out << c.name; }

class ScoreScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(ScoreScreen, ShowsWhatATerminalWould) {
  const ScreenCase &c = GetParam();
  TextScreen screen;
  for (const std::string &text : c.writes) {
    if (text.empty())
      screen.clear();
    else
      screen.write(text);
  }
  EXPECT_EQ(shown(screen), c.rows);
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Texts, ScoreScreen, testing::ValuesIn(SCREENS),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ScoreFont, EveryPrintableCharacterHasAGlyphOfItsOwn) {
  std::set<std::vector<bool>> glyphs;
  for (char c = ' '; c <= '~'; ++c) {
    std::vector<bool> pixels;
    for (int y = -1; y <= GLYPH_HEIGHT; ++y)
      for (int x = -1; x <= GLYPH_WIDTH; ++x) pixels.push_back(glyphInk(c, x, y));
    const long inked = std::count(pixels.begin(), pixels.end(), true);
    EXPECT_EQ(inked == 0, c == ' ') << "'" << c << "'";
    // insert reports false for a pattern already in the set. Two characters sharing one would make
    // readCell return the lower one for both.
    EXPECT_TRUE(glyphs.insert(pixels).second) << "'" << c << "' looks like another character";
  }
  // Tab lies below the blank and 0x7f directly after '~', so both are outside the range checked
  // above.
  EXPECT_FALSE(glyphInk('\t', 0, 0));
  EXPECT_FALSE(glyphInk('\x7f', 2, 3));
}

// Every line the game writes fits the shown columns.
TEST(ScorePicture, ShowsTheWidestLineWhole) {
  EXPECT_EQ(REPORT_LINE.size(), static_cast<std::size_t>(SHOWN_COLUMNS));
  EXPECT_LE(SHOWN_COLUMNS, SCREEN_COLUMNS);
}

constexpr int CHANNELS = 3;

// One channel of the pixel at (x, y), y up from the bottom row, as stored.
std::uint8_t channelAt(const ScorePicture &picture, int x, int y, int channel) {
  return picture
      .rgb[static_cast<std::size_t>(y * picture.width + x) * CHANNELS + static_cast<std::size_t>(channel)];
}

// ScorePixels counts y down from the top while the picture stores its rows from the bottom up, so
// y 0 is read from row height - 1. The lambdas keep a reference to the picture, which has to
// outlive the result. A value that is neither ink nor ground satisfies neither function, and its
// cell reads as '?'.
ScorePixels pixelsOf(const ScorePicture &picture) {
  const auto value = [&picture](int x, int y) { return channelAt(picture, x, picture.height - 1 - y, 0); };
  return ScorePixels{[value](int x, int y) { return value(x, y) == SCORE_INK; },
                     [value](int x, int y) { return value(x, y) == SCORE_GROUND; }};
}

TEST(ScorePicture, ReadsBackAsTheTextAtEachScale) {
  TextScreen screen;
  screen.write(GREETING);
  screen.write(gameOverReport(0));
  for (const int scale : {1, 2, 3}) {
    const ScorePicture picture = drawScore(screen, scale);
    // A wrong size ends the test here, because channelAt indexes rgb without a bounds check.
    ASSERT_EQ(picture.width, scorePictureWidth(scale));
    ASSERT_EQ(picture.height, scorePictureHeight(scale));
    ASSERT_EQ(picture.rgb.size(), static_cast<std::size_t>(picture.width) * picture.height * CHANNELS);
    EXPECT_EQ(readScoreRows(pixelsOf(picture), scale), shown(screen)) << "scale " << scale;
  }
}

// Scale 2 is scale 1 with each pixel doubled both ways: nothing blurred,
// the margin as wide in font pixels.
TEST(ScorePicture, TwiceTheScaleIsEachPixelDoubled) {
  TextScreen screen;
  screen.write(GREETING);
  const ScorePicture one = drawScore(screen, 1);
  const ScorePicture two = drawScore(screen, 2);
  ASSERT_EQ(two.width, 2 * one.width);
  ASSERT_EQ(two.height, 2 * one.height);
  int differing = 0;
  for (int y = 0; y < two.height; ++y)
    for (int x = 0; x < two.width; ++x)
      for (int channel = 0; channel < CHANNELS; ++channel)
        differing += channelAt(two, x, y, channel) != channelAt(one, x / 2, y / 2, channel);
  EXPECT_EQ(differing, 0);
}

}  // namespace
