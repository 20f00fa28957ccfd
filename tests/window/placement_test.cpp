// The window opens where the game wants it on a screen where it fits, and
// otherwise moves only as far as it must to lie inside the part of the
// screen that a 40-pixel panel leaves free; there it plays as anywhere.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>

#include "console_messages.h"
#include "front/window.h"
#include "game_view.h"
#include "harness.h"

namespace {

constexpr int PANEL = 40;

struct ScreenCase {
  int width, height;
};

// A desktop screen, and two laptop screens too low for the window at y 200.
const ScreenCase SCREENS[] = {{1920, 1080}, {1366, 768}, {1280, 720}};

void PrintTo(const ScreenCase &c, std::ostream *out) { *out << c.width << " x " << c.height; }

class Placement : public testing::TestWithParam<ScreenCase> {};

TEST_P(Placement, WholeWindowInsideTheFreeAreaAndPlaying) {
  const ScreenCase &screen = GetParam();
  const Rect free{0, 0, screen.width, screen.height - PANEL};
  GameSession session(ServerScreen{screen.width, screen.height, free, std::nullopt});
  const WindowPlace &window = session.window();
  ASSERT_EQ(window.width, WINDOW_WIDTH);
  ASSERT_EQ(window.height, WINDOW_HEIGHT);

  const ScreenPoint wanted = session.expectedOrigin();
  const FrameWidths frame = session.systemFrame();
  const int freeBottom = free.y + free.height;
  // The whole window, frame included.
  EXPECT_GE(window.x - frame.left, free.x);
  EXPECT_GE(window.y - frame.top, free.y);
  EXPECT_LE(window.x + window.width + frame.right, free.x + free.width);
  EXPECT_LE(window.y + window.height + frame.bottom, freeBottom);
  // It fits across on each: only up, and only until its bottom meets the
  // free area's.
  EXPECT_EQ(window.x, wanted.x);
  const bool fitsAsWanted = wanted.y + WINDOW_HEIGHT + frame.bottom <= freeBottom;
  EXPECT_EQ(window.y, fitsAsWanted ? wanted.y : freeBottom - frame.bottom - WINDOW_HEIGHT);

  ASSERT_TRUE(session.game().waitForShown(GREETING));
  // Pointer x 400 of 800: the paddle's left edge at 0.85 field units.
  session.movePointer(WINDOW_WIDTH / 2, WINDOW_HEIGHT / 2);
  const auto underThePointer = [](const Frame &f) {
    const auto paddle = paddleBounds(f);
    return paddle && std::abs(paddle->x - 340) <= 1 && std::abs(paddle->x + paddle->width - 460) <= 1;
  };
  EXPECT_TRUE(underThePointer(session.waitForFrame(underThePointer)));
  session.tapKey(XK_space);
  EXPECT_GT(brickRows(session.waitForFrame([](const Frame &f) { return brickRows(f) > 0; })), 0);
}

// A window manager that frames its windows: the game counts the frame it
// says it will draw, title bar and all, so the frame's bottom meets the
// panel, and a wide right border at the screen's right edge moves the
// window left by as much. Without a real one the window lands where the
// game put the frame's outer corner.
struct FrameCase {
  const char *name;
  int width, height;
  FrameWidths frame;
};
const FrameCase FRAMES[] = {
    {"TitleBarAbovePanel", 1366, 768, {2, 30, 2, 3}},
    {"WideRightBorderAtTheRightEdge", 1120, 1024, {2, 20, 30, 2}},
};

void PrintTo(const FrameCase &c, std::ostream *out) { *out << c.name; }

class FrameEstimate : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameEstimate, WholeFrameCountedIn) {
  const FrameCase &c = GetParam();
  const Rect free{0, 0, c.width, c.height - PANEL};
  GameSession session(ServerScreen{c.width, c.height, free, c.frame});
  const int outerWidth = c.frame.left + WINDOW_WIDTH + c.frame.right;
  const int outerHeight = c.frame.top + WINDOW_HEIGHT + c.frame.bottom;
  EXPECT_EQ(session.window().x, std::min(WINDOW_X, free.width - outerWidth));
  EXPECT_EQ(session.window().y, std::min(WINDOW_Y, free.height - outerHeight));
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameEstimate, testing::ValuesIn(FRAMES),
                         [](const auto &info) { return std::string(info.param.name); });

// The toolkit opens the display that -display names rather than DISPLAY's,
// the last one where it is given twice, and the window is kept inside that
// screen's free area: a laptop's, too low for the window at y 200, while
// DISPLAY's screen, also named first in the second case, has room for it.
struct DisplayCase {
  const char *name;
  bool namedTwice;
};
const DisplayCase DISPLAY_ARGUMENTS[] = {{"Once", false}, {"TwiceTheLastCounts", true}};

void PrintTo(const DisplayCase &c, std::ostream *out) { *out << c.name; }

class DisplayNamed : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayNamed, WindowInsideTheFreeAreaOfItsScreen) {
  Xvfb named(1366, 768), other(1920, 1080);
  XClient client(named.display());
  client.parkPointer();
  const Rect free{0, 0, 1366, 768 - PANEL};
  client.announceWorkArea(free);
  GameOptions options;
  options.binary = builtGame();
  options.display = other.display();
  const DisplayCase &c = GetParam();
  if (c.namedTwice) options.arguments = {"-display", other.display()};
  options.arguments.insert(options.arguments.end(), {"-display", named.display()});
  GameProcess game(options);
  const WindowPlace window = client.waitForWindow(WINDOW_TITLE, WINDOW_PATIENCE);
  EXPECT_EQ(window.x, WINDOW_X);
  EXPECT_EQ(window.y, free.height - WINDOW_HEIGHT);
}

INSTANTIATE_TEST_SUITE_P(Arguments, DisplayNamed, testing::ValuesIn(DISPLAY_ARGUMENTS),
                         [](const auto &info) { return std::string(info.param.name); });

// Three desktops, each with a panel of its own height at the bottom: the
// window is kept inside the free area of the one in front.
struct DesktopCase {
  int current;
  int expectedY;  // the free area's bottom less the window's height
};
const Rect DESKTOP_FREE_AREAS[] = {
    {0, 0, 1366, 768 - PANEL}, {0, 0, 1366, 768 - 100}, {0, 0, 1366, 768 - 70}};
const DesktopCase DESKTOPS[] = {
    {0, 768 - PANEL - WINDOW_HEIGHT}, {1, 768 - 100 - WINDOW_HEIGHT}, {2, 768 - 70 - WINDOW_HEIGHT}};

void PrintTo(const DesktopCase &c, std::ostream *out) { *out << "desktop " << c.current; }

class CurrentDesktop : public testing::TestWithParam<DesktopCase> {};

TEST_P(CurrentDesktop, WindowInsideItsFreeArea) {
  const DesktopCase &desktop = GetParam();
  Xvfb server(1366, 768);
  XClient client(server.display());
  client.parkPointer();
  client.announceDesktops({std::begin(DESKTOP_FREE_AREAS), std::end(DESKTOP_FREE_AREAS)}, desktop.current);
  GameOptions options;
  options.binary = builtGame();
  options.display = server.display();
  GameProcess game(options);
  const WindowPlace window = client.waitForWindow(WINDOW_TITLE, WINDOW_PATIENCE);
  EXPECT_EQ(window.x, WINDOW_X);
  EXPECT_EQ(window.y, desktop.expectedY);
}

INSTANTIATE_TEST_SUITE_P(Desktops, CurrentDesktop, testing::ValuesIn(DESKTOPS),
                         [](const auto &info) { return "Desktop" + std::to_string(info.param.current); });

INSTANTIATE_TEST_SUITE_P(Screens, Placement, testing::ValuesIn(SCREENS), [](const auto &info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

}  // namespace
