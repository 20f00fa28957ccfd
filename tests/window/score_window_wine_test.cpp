// The Windows build's score window under Wine: a double-click gives the
// game a console of its own, which it gives back, and the score window
// shows its text beside the game's window, the keyboard with the game; a
// console shared with a command prompt keeps the text, and the game opens
// its one window.

#include <gtest/gtest.h>
// After gtest, whose names Xlib's None would take.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "console_messages.h"
#include "game_view.h"
#include "harness.h"
#include "platform/desktop/score_picture.h"
#include "score_view.h"
#include "window_properties.h"

namespace {

// As the player has it: a desktop, whose window manager Wine leaves the
// frames and the keyboard to.
const DesktopScreen DESKTOPS[] = {
    {"Openbox1920x1080", Desktop::Openbox, 1920, 1080},
    {"XfwmWithPanel1366x768", Desktop::XfwmWithPanel, 1366, 768},
};

// The windows the window manager manages (EWMH's _NET_CLIENT_LIST).
std::vector<Window> clientWindows(Display *x) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  std::vector<Window> clients;
  if (XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_CLIENT_LIST", False), 0, 1024, False,
                         XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32) {
    const auto *windows = reinterpret_cast<const Window *>(data);
    clients.assign(windows, windows + count);
  }
  if (data != nullptr) XFree(data);
  return clients;
}

class ScoreWindowUnderWine : public testing::TestWithParam<DesktopScreen> {};

TEST_P(ScoreWindowUnderWine, DoubleClickShowsTheScoreBesideTheGame) {
  const DesktopScreen &c = GetParam();
  GameOptions options;
  options.wineConsole = WineConsole::OwnWindow;
  GameSession session(ServerScreen{c.width, c.height, std::nullopt, std::nullopt},
                      SessionDesktop{c.desktop, "", true}, options);
  XClient &client = session.client();
  Display *x = client.display();
  const Window score = client.waitForWindow(SCORE_TITLE, WINDOW_PATIENCE).id;

  Rect free, gameFrame, scoreFrame;
  const bool placed = waitUntil([&] {
    free = workArea(x);
    gameFrame = outerRect(x, session.window().id);
    scoreFrame = outerRect(x, score);
    return inside(gameFrame, free) && inside(scoreFrame, free) && !overlap(gameFrame, scoreFrame);
  });
  EXPECT_TRUE(placed) << "game " << describe(gameFrame) << ", score " << describe(scoreFrame) << " in "
                      << describe(free);

  std::vector<std::string> seen;
  EXPECT_TRUE(waitUntil([&] { return (seen = textOnScreen(client, score, 1)) == greetingRows(); }))
      << describeRows(seen);

  // The console Windows made for the game is gone: of Windows programs'
  // windows (Wine names each class after its exe) the desktop has the
  // game's two and no other.
  std::vector<std::string> titles;
  for (const Window managed : clientWindows(x)) {
    const auto named = windowClass(x, managed);
    if (!named || named->second.size() < 4 || named->second.compare(named->second.size() - 4, 4, ".exe") != 0)
      continue;
    char *name = nullptr;
    titles.emplace_back(XFetchName(x, managed, &name) && name != nullptr ? name : "");
    if (name != nullptr) XFree(name);
  }
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(titles, (std::vector<std::string>{WINDOW_TITLE, SCORE_TITLE})) << describeRows(titles);

  // The keyboard is with the game's window.
  const std::optional<Point> resting = ballCentre(session.capture());
  session.tapKey(XK_space);
  const Frame moved = session.waitForFrame([&](const Frame &f) {
    const auto ball = ballCentre(f);
    return ball && (!resting || ball->x != resting->x || ball->y != resting->y);
  });
  const auto ball = ballCentre(moved);
  EXPECT_TRUE(ball && (!resting || ball->x != resting->x || ball->y != resting->y))
      << "space did not start the game";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScoreWindowUnderWine, testing::ValuesIn(DESKTOPS),
                         [](const auto &info) { return std::string(info.param.name); });

// At 200 % the score window is twice its size at 100 %, its text read back
// at twice the font's size.
TEST(ScoreWindowUnderWineScaled, TwiceTheSizeAt200Percent) {
  constexpr unsigned DOUBLE_DPI = 192;
  constexpr int SCALE = 2;
  GameOptions options;
  options.wineConsole = WineConsole::OwnWindow;
  options.wineSettings = {{"Control Panel\\Desktop", "LogPixels", DOUBLE_DPI}};
  GameSession session(ServerScreen{3840, 2160, std::nullopt, std::nullopt},
                      SessionDesktop{Desktop::Openbox, "", true}, options);
  XClient &client = session.client();
  const WindowPlace score = client.waitForWindow(SCORE_TITLE, WINDOW_PATIENCE);
  EXPECT_EQ(score.width, scorePictureWidth(SCALE));
  EXPECT_EQ(score.height, scorePictureHeight(SCALE));
  std::vector<std::string> seen;
  EXPECT_TRUE(waitUntil([&] { return (seen = textOnScreen(client, score.id, SCALE)) == greetingRows(); }))
      << describeRows(seen);
}

// From a command prompt's console, in a console window or on the test's
// terminal, the console keeps the text: once the game draws its first
// frame, after it would have opened the score window, it has its one
// window.
// The console's window goes by the game's title too: the game's window is
// the one that shows the paddle.
bool gameDrawn(XClient &client) {
  Display *x = client.display();
  Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) == 0) return false;
  bool drawn = false;
  for (unsigned i = 0; i < count && !drawn; ++i) {
    char *name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(x, children[i], &name) && std::string(name) == WINDOW_TITLE &&
        XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable)
      drawn =
          paddleBounds(client.capture(WindowPlace{children[i], 0, 0, attributes.width, attributes.height}))
              .has_value();
    if (name != nullptr) XFree(name);
  }
  if (children != nullptr) XFree(children);
  return drawn;
}

class ScoreWindowUnderWineFromAPrompt : public testing::TestWithParam<WineConsole> {};

TEST_P(ScoreWindowUnderWineFromAPrompt, OneWindowOnly) {
  GameOptions options;
  options.wineConsole = GetParam();
  GameSession session(options);
  EXPECT_TRUE(waitUntil([&] { return gameDrawn(session.client()); }, WINDOW_PATIENCE));
  EXPECT_FALSE(session.client().findWindow(SCORE_TITLE));
}

INSTANTIATE_TEST_SUITE_P(Consoles, ScoreWindowUnderWineFromAPrompt,
                         testing::Values(WineConsole::PromptWindow, WineConsole::Terminal),
                         [](const auto &info) {
                           return std::string(info.param == WineConsole::Terminal ? "Terminal"
                                                                                  : "PromptWindow");
                         });

}  // namespace
