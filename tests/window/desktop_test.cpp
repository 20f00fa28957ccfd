// The game on real desktops that do not say beforehand how large a frame
// they draw.

#include <gtest/gtest.h>

#include "console_messages.h"
#include "game_view.h"
#include "harness.h"
#include "weston.h"

namespace {

// The paddle's rows as the screen shows them, where the field's bottom
// left corner lies at `fieldBottomLeft`: the paddle waits there.
std::optional<Rect> paddleOnScreen(const Frame &screen, int left, int bottom) {
  return boundsOf(screen, Rect{left, bottom - PADDLE_PIXELS_HIGH, PADDLE_PIXELS_WIDE * 2, PADDLE_PIXELS_HIGH},
                  PADDLE, COLOUR_TOLERANCE);
}

bool wholePaddle(const std::optional<Rect> &paddle) {
  return paddle && paddle->width == PADDLE_PIXELS_WIDE && paddle->height == PADDLE_PIXELS_HIGH;
}

// fluxbox offers to estimate frames and never answers; it draws a title
// bar, and its toolbar covers the bottom of the screen.
TEST(FrameNotToldBeforehand, FluxboxWholeWindowInsideThePaddleInSight) {
  GameSession session(ServerScreen{1366, 768, std::nullopt, std::nullopt},
                      SessionDesktop{Desktop::Fluxbox, ""});
  ASSERT_TRUE(session.game().waitForShown(GREETING));
  XClient &client = session.client();
  Display *x = client.display();
  const Window window = session.window().id;
  const Rect free = workArea(x);
  const bool whole = waitUntil([&] { return inside(outerRect(x, window), free); });
  EXPECT_TRUE(whole) << describe(outerRect(x, window)) << " in " << describe(free);

  const Rect field = innerRect(x, window);
  const Window root = DefaultRootWindow(x);
  const WindowPlace screen{root, 0, 0, 1366, 768};
  std::optional<Rect> paddle;
  waitUntil([&] {
    return wholePaddle(paddle = paddleOnScreen(client.capture(screen), field.x, field.y + field.height));
  });
  ASSERT_TRUE(paddle) << "no paddle on the screen";
  EXPECT_TRUE(wholePaddle(paddle)) << describe(*paddle);
}

// weston with Xwayland tells X clients neither its frames nor a work area:
// the screen is the free area, and its title bar is counted in all the same.
TEST(FrameNotToldBeforehand, WestonWholeWindowInsideThePaddleInSight) {
  WestonSession weston(1366, 768);
  GameOptions options;
  options.binary = builtGame();
  options.display = weston.display();
  GameProcess game(options);
  ASSERT_TRUE(game.waitForShown(GREETING));
  XClient client(weston.display());
  client.waitForWindow(WINDOW_TITLE);

  // The output as weston draws it: the field's black, the paddle at its bottom left.
  Frame output;
  std::optional<Rect> paddle;
  const bool seen = waitUntil(
      [&] {
        output = weston.screenshot();
        paddle = boundsOf(output, output.whole(), PADDLE, COLOUR_TOLERANCE);
        return wholePaddle(paddle);
      },
      PATIENCE, std::chrono::milliseconds(200));
  ASSERT_TRUE(paddle) << "no paddle on the output";
  EXPECT_TRUE(seen) << describe(*paddle);
  EXPECT_LT(paddle->y + paddle->height, output.height) << "the window's bottom edge is off the output";
}

}  // namespace
