// Windows' display scaling: at 150 % (144 DPI) the Windows build's window
// is 1200 x 900 screen pixels, the game's 800 x 600 scaled, inside the free
// area, and the paddle follows the pointer across the larger window.

#include <gtest/gtest.h>

#include "console_messages.h"
#include "game_view.h"
#include "harness.h"

namespace {

constexpr unsigned SCALED_DPI = 144;
constexpr int SCALED_WIDTH = 1200, SCALED_HEIGHT = 900;
// The paddle is 0.1 field units high, 450 pixels a unit up the window.
constexpr int SCALED_PADDLE_HIGH = 45;

struct ScaledPaddleCase {
  int pointerX;
  int left, right;  // x * 1.72 / 1200 - 0.01 field units, 600 pixels a unit
};
const ScaledPaddleCase SCALED_PADDLE[] = {{600, 510, 690}, {300, 252, 432}, {1199, 1026, 1206}};

TEST(Scaling, WindowAt150PercentIsLargerAndPlays) {
  const Rect free{0, 0, 1920, 1040};
  GameOptions options;
  options.wineSettings = {{"Control Panel\\Desktop", "LogPixels", SCALED_DPI}};
  GameSession session(ServerScreen{1920, 1080, free, std::nullopt}, options);
  const WindowPlace &window = session.window();
  EXPECT_EQ(window.width, SCALED_WIDTH);
  EXPECT_EQ(window.height, SCALED_HEIGHT);
  EXPECT_GE(window.x, free.x);
  EXPECT_GE(window.y, free.y);
  EXPECT_LE(window.x + window.width, free.x + free.width);
  EXPECT_LE(window.y + window.height, free.y + free.height);

  ASSERT_TRUE(session.game().waitForShown(GREETING));
  const Rect bottom{0, SCALED_HEIGHT - SCALED_PADDLE_HIGH, SCALED_WIDTH, SCALED_PADDLE_HIGH};
  for (const ScaledPaddleCase &c : SCALED_PADDLE) {
    SCOPED_TRACE("pointer x " + std::to_string(c.pointerX));
    session.movePointer(c.pointerX, SCALED_HEIGHT / 2);
    const auto paddleAt = [&](const Frame &f) {
      const auto paddle = boundsOf(f, bottom, PADDLE, COLOUR_TOLERANCE);
      return paddle && std::abs(paddle->x - c.left) <= 1 &&
             std::abs(paddle->x + paddle->width - std::min(c.right, SCALED_WIDTH)) <= 1;
    };
    EXPECT_TRUE(paddleAt(session.waitForFrame(paddleAt)));
  }
}

}  // namespace
