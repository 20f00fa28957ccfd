// An X screen's pixel density as the desktop sets it (Xft.dpi in the X
// resources): the window is the game's 800 x 600 scaled by it, inside the
// free area, and the paddle follows the pointer across the larger window.

#include <gtest/gtest.h>

#include "console_messages.h"
#include "game_view.h"
#include "harness.h"

namespace {

struct DensityCase {
  const char *name;
  const char *resources;
  int width, height;
};

const DensityCase DENSITIES[] = {
    {"Dpi192", "Xft.dpi: 192\n", 1600, 1200},
    {"Dpi96", "Xft.dpi: 96\n", WINDOW_WIDTH, WINDOW_HEIGHT},
    {"OtherResourcesOnly", "XTerm*faceSize: 12\n", WINDOW_WIDTH, WINDOW_HEIGHT},
};

void PrintTo(const DensityCase &c, std::ostream *out) { *out << c.name; }

class ScreenDensity : public testing::TestWithParam<DensityCase> {};

TEST_P(ScreenDensity, WindowScaledInsideTheFreeArea) {
  const DensityCase &c = GetParam();
  const Rect free{0, 0, 3840, 2160 - 40};
  GameSession session(ServerScreen{3840, 2160, free, std::nullopt},
                      SessionDesktop{std::nullopt, c.resources});
  const WindowPlace &window = session.window();
  EXPECT_EQ(window.width, c.width);
  EXPECT_EQ(window.height, c.height);
  EXPECT_GE(window.x, free.x);
  EXPECT_GE(window.y, free.y);
  EXPECT_LE(window.x + window.width, free.x + free.width);
  EXPECT_LE(window.y + window.height, free.y + free.height);
}

INSTANTIATE_TEST_SUITE_P(Resources, ScreenDensity, testing::ValuesIn(DENSITIES),
                         [](const auto &info) { return std::string(info.param.name); });

// A window manager that runs but tells nothing of its frame beforehand:
// the game counts in a frame of its own guess, which at 192 DPI is twice
// what it is at 96, as a desktop's title bar is. Each screen is a little
// too small for the window at (300, 200), so the window meets the free
// area's right and bottom edges with the guessed frame beside it; with no
// real window manager the window lands where the frame's corner was put.
struct AllowanceCase {
  const char *resources;
  int width, height;  // the screen's; the panel takes 40 rows of it
};
const AllowanceCase DPI96{"Xft.dpi: 96\n", 1100, 768}, DPI192{"Xft.dpi: 192\n", 1900, 1400};

struct Gaps {
  int right, bottom;
};

// Between the window's drawing area and the free area's right and bottom edges.
Gaps frameGaps(const AllowanceCase &c) {
  const Rect free{0, 0, c.width, c.height - 40};
  ServerScreen screen{c.width, c.height, free, std::nullopt};
  screen.managerRuns = true;
  GameSession session(screen, SessionDesktop{std::nullopt, c.resources});
  const WindowPlace &window = session.window();
  return Gaps{free.width - window.x - window.width, free.height - window.y - window.height};
}

TEST(ScreenDensity, GuessedFrameScaledWithTheDensity) {
  const Gaps at96 = frameGaps(DPI96), at192 = frameGaps(DPI192);
  EXPECT_GT(at96.right, 0);
  EXPECT_GT(at96.bottom, 0);
  EXPECT_EQ(at192.right, 2 * at96.right);
  EXPECT_EQ(at192.bottom, 2 * at96.bottom);
}

// At 192 DPI: the paddle is 0.1 field units high, 600 pixels a unit up the
// window; x * 1.72 / 1600 - 0.01 field units, 800 pixels a unit across.
constexpr int DOUBLE_PADDLE_HIGH = 60;
struct DoublePaddleCase {
  int pointerX;
  int left, right;
};
const DoublePaddleCase DOUBLE_PADDLE[] = {{800, 680, 920}, {400, 336, 576}, {1599, 1367, 1607}};

TEST(ScreenDensity, PaddleFollowsThePointerAcrossTheDoubledWindow) {
  GameSession session(ServerScreen{3840, 2160, std::nullopt, std::nullopt},
                      SessionDesktop{std::nullopt, DENSITIES[0].resources});
  const int width = DENSITIES[0].width, height = DENSITIES[0].height;
  ASSERT_EQ(session.window().width, width);
  ASSERT_TRUE(session.game().waitForShown(GREETING));
  const Rect bottom{0, height - DOUBLE_PADDLE_HIGH, width, DOUBLE_PADDLE_HIGH};
  for (const DoublePaddleCase &c : DOUBLE_PADDLE) {
    SCOPED_TRACE("pointer x " + std::to_string(c.pointerX));
    session.movePointer(c.pointerX, height / 2);
    const auto paddleAt = [&](const Frame &f) {
      const auto paddle = boundsOf(f, bottom, PADDLE, COLOUR_TOLERANCE);
      return paddle && std::abs(paddle->x - c.left) <= 1 &&
             std::abs(paddle->x + paddle->width - std::min(c.right, width)) <= 1 &&
             paddle->height == DOUBLE_PADDLE_HIGH;
    };
    EXPECT_TRUE(paddleAt(session.waitForFrame(paddleAt)));
  }
}

}  // namespace
