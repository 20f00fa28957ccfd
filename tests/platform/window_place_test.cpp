// Where a desktop window goes: at its place where it fits inside the free
// area, else moved only as far as it must; and a console beside it.

#include "platform/desktop/window_place.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

struct PlaceCase {
  const char *what;
  ScreenRect window;  // outer rectangle where the game wants it
  ScreenRect free;
  int x, y;  // where it goes
};

// The game's window: 800 x 600 at (300, 200), alone (no frame), with Wine's
// frame (808 x 627) and with 150 % scaling (1200 x 900 and a 1216 x 939 frame).
const PlaceCase CASES[] = {
    {"fits on a large screen", {300, 200, 800, 600}, {0, 0, 1920, 1040}, 300, 200},
    {"fits exactly", {300, 200, 800, 600}, {0, 0, 1100, 800}, 300, 200},
    {"laptop: up until the bottom meets the panel", {300, 200, 800, 600}, {0, 0, 1366, 728}, 300, 128},
    {"laptop with a frame", {300, 200, 808, 627}, {0, 0, 1366, 728}, 300, 101},
    {"small screen", {300, 200, 800, 600}, {0, 0, 1280, 680}, 300, 80},
    {"one pixel too low", {300, 200, 800, 600}, {0, 0, 1100, 799}, 300, 199},
    {"too far right: across only", {300, 200, 800, 600}, {0, 0, 1000, 900}, 200, 200},
    {"scaled, across and up", {300, 200, 1216, 939}, {0, 0, 1366, 728}, 150, 0},
    {"panel on top: down below it", {300, 200, 800, 600}, {0, 250, 1920, 830}, 300, 250},
    {"panel on the left: right of it", {300, 200, 800, 600}, {400, 0, 1520, 1080}, 400, 200},
    {"free area away from the origin", {300, 200, 800, 600}, {1920, 0, 1366, 728}, 1920, 128},
    {"taller than the free area: title bar stays inside", {300, 200, 808, 939}, {0, 24, 1920, 800}, 300, 24},
    {"wider than the free area: left edge stays inside", {300, 200, 1216, 939}, {0, 0, 1024, 1040}, 0, 101},
};

void PrintTo(const PlaceCase &c, std::ostream *out) { *out << c.what; }

class WindowPlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(WindowPlace, KeepsTheWholeWindowInsideTheFreeArea) {
  const PlaceCase &c = GetParam();
  const ScreenRect placed = keepInside(c.window, c.free);
  EXPECT_EQ(placed.x, c.x);
  EXPECT_EQ(placed.y, c.y);
  // The size is never touched.
  EXPECT_EQ(placed.width, c.window.width);
  EXPECT_EQ(placed.height, c.window.height);
}

// A case's words as a test name.
template <typename Case>
std::string nameOf(const testing::TestParamInfo<Case> &info) {
  std::string name = info.param.what;
  for (char &ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowPlace, testing::ValuesIn(CASES), nameOf<PlaceCase>);

struct BesideCase {
  const char *what;
  ScreenRect free;
  ScreenRect window;  // the game's outer rectangle, where it was placed
  int width, height;  // the console's, frame included
  ScreenRect console;
};

// The windows are where keepInside puts them: 800 x 600 alone, with xfwm4's
// frame (810 x 634) or Wine's (808 x 627); a console of 40 x 8 characters
// is about 250 x 120.
const BesideCase BESIDE_CASES[] = {
    {"1920 x 1080 with a panel: right",
     {0, 0, 1920, 1040},
     {300, 200, 800, 600},
     250,
     120,
     {1100, 200, 250, 120}},
    {"1366 x 768 with a panel: right",
     {0, 0, 1366, 728},
     {300, 94, 810, 634},
     250,
     120,
     {1110, 94, 250, 120}},
    {"1366 x 768 without a panel: right",
     {0, 0, 1366, 768},
     {300, 168, 800, 600},
     250,
     120,
     {1100, 168, 250, 120}},
    {"exactly as wide as the room on the right",
     {0, 0, 1366, 728},
     {300, 101, 808, 627},
     258,
     120,
     {1108, 101, 258, 120}},
    {"tall: moved up beside the window",
     {0, 0, 1366, 728},
     {300, 94, 810, 634},
     250,
     700,
     {1110, 28, 250, 700}},
    {"too wide for the right: left", {0, 0, 1366, 728}, {300, 94, 810, 634}, 280, 120, {20, 94, 280, 120}},
    {"1280 x 1024: left", {0, 0, 1280, 1024}, {300, 200, 800, 600}, 250, 120, {50, 200, 250, 120}},
    {"too wide for either side: below",
     {0, 0, 1280, 1024},
     {300, 200, 800, 600},
     400,
     150,
     {300, 800, 400, 150}},
    {"no room below either: above", {0, 0, 1280, 900}, {300, 200, 800, 600}, 400, 150, {300, 50, 400, 150}},
    {"second monitor with a panel on its left: left",
     {1980, 0, 1306, 768},
     {2280, 100, 800, 600},
     250,
     120,
     {2030, 100, 250, 120}},
    {"nothing fits: the top left covers least",
     {0, 0, 1024, 768},
     {300, 100, 800, 600},
     320,
     200,
     {0, 0, 320, 200}},
    {"nothing fits: the bottom right covers least",
     {0, 0, 1024, 768},
     {0, 0, 800, 600},
     320,
     200,
     {704, 568, 320, 200}},
    {"the window fills the free area: its top left",
     {0, 24, 1024, 744},
     {0, 24, 1024, 744},
     250,
     120,
     {0, 24, 250, 120}},
    {"larger than the free area: cut to it",
     {0, 24, 800, 576},
     {0, 24, 800, 576},
     1000,
     700,
     {0, 24, 800, 576}},
};

void PrintTo(const BesideCase &c, std::ostream *out) { *out << c.what; }

class ConsoleBeside : public testing::TestWithParam<BesideCase> {};

TEST_P(ConsoleBeside, GoesBesideTheWindowInsideTheFreeArea) {
  const BesideCase &c = GetParam();
  const ScreenRect placed = placeBeside(c.free, c.window, c.width, c.height);
  EXPECT_EQ(placed.x, c.console.x);
  EXPECT_EQ(placed.y, c.console.y);
  EXPECT_EQ(placed.width, c.console.width);
  EXPECT_EQ(placed.height, c.console.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleBeside, testing::ValuesIn(BESIDE_CASES), nameOf<BesideCase>);

}  // namespace
