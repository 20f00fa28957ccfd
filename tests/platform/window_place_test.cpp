// Where a desktop window goes: at its place where it fits inside the free
// area, else moved only as far as it must.

#include "platform/window_place.h"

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

INSTANTIATE_TEST_SUITE_P(Cases, WindowPlace, testing::ValuesIn(CASES), [](const auto &info) {
  std::string name = info.param.what;
  for (char &ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

}  // namespace
