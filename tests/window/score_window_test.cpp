// The score window of a game started without a terminal, as from a menu
// entry: beside the game's window on each desktop, its text read back from
// the screen's pixels in the game's own font, the keyboard with the game,
// sharp at twice the pixel density, one of the game's windows to the
// desktop, and its own way to close. A game with a terminal opens its one
// window.

// Before Xlib, whose None would stand for one of its names.
#include <gtest/gtest.h>
// After it.
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <optional>
#include <string>
#include <vector>

#include "console_messages.h"
#include "game_view.h"
#include "harness.h"
#include "score_view.h"
#include "steering.h"
#include "weston.h"
#include "window_properties.h"

namespace {

// As a menu entry starts the game: no terminal on any stream, its output
// to a log.
GameOptions menuLaunch() {
  GameOptions options;
  options.input = Stream::Closed;
  options.output = Stream::Pipe;
  options.stderrOnConsole = false;
  return options;
}

bool showsOnScreen(XClient &client, Window score, int scale, const std::vector<std::string> &rows,
                   std::vector<std::string> &seen) {
  return waitUntil([&] { return (seen = textOnScreen(client, score, scale)) == rows; });
}

Window focused(Display *x) {
  Window window = None;
  int revert = 0;
  XGetInputFocus(x, &window, &revert);
  return window;
}

// The ball moves: a frame where it is, and not where it was before.
bool ballSetOff(GameSession &session) {
  const std::optional<Point> resting = ballCentre(session.capture());
  const Frame moved = session.waitForFrame([&](const Frame &frame) {
    const auto ball = ballCentre(frame);
    return ball && (!resting || ball->x != resting->x || ball->y != resting->y);
  });
  const auto ball = ballCentre(moved);
  return ball && (!resting || ball->x != resting->x || ball->y != resting->y);
}

const DesktopScreen DESKTOPS[] = {
    {"Openbox1920x1080", Desktop::Openbox, 1920, 1080},
    {"XfwmWithPanel1366x768", Desktop::XfwmWithPanel, 1366, 768},
    {"FluxboxWithToolbar1366x768", Desktop::Fluxbox, 1366, 768},
};

class MenuLaunch : public testing::TestWithParam<DesktopScreen> {};

TEST_P(MenuLaunch, BesideTheGameShowingTheGreetingAndAfterAGameTheReport) {
  const DesktopScreen &c = GetParam();
  GameSession session(ServerScreen{c.width, c.height, std::nullopt, std::nullopt},
                      SessionDesktop{c.desktop, "", true}, menuLaunch());
  XClient &client = session.client();
  Display *x = client.display();
  const Window game = session.window().id;
  const Window score = client.waitForWindow(SCORE_TITLE).id;

  Rect free, gameFrame, scoreFrame;
  const bool placed = waitUntil([&] {
    free = workArea(x);
    gameFrame = outerRect(x, game);
    scoreFrame = outerRect(x, score);
    return inside(gameFrame, free) && inside(scoreFrame, free) && !overlap(gameFrame, scoreFrame);
  });
  EXPECT_TRUE(placed) << "game " << describe(gameFrame) << ", score " << describe(scoreFrame) << " in "
                      << describe(free);

  std::vector<std::string> seen;
  EXPECT_TRUE(showsOnScreen(client, score, 1, greetingRows(), seen)) << describeRows(seen);

  // The keyboard is where the desktop put it: space starts the game.
  EXPECT_TRUE(waitUntil([&] { return focused(x) == game; })) << "focus on " << focused(x);
  session.tapKey(XK_space);
  ASSERT_TRUE(ballSetOff(session)) << "space did not start the game";

  ASSERT_TRUE(keepAwayFromBall(
      session, [&] { return session.game().console().find(REPORT_AFTER) != std::string::npos; }));
  const std::optional<int> last = finalScore(session.game().console());
  ASSERT_TRUE(last);
  EXPECT_TRUE(showsOnScreen(client, score, 1, reportRows(*last), seen)) << describeRows(seen);
}

INSTANTIATE_TEST_SUITE_P(Desktops, MenuLaunch, testing::ValuesIn(DESKTOPS),
                         [](const auto &info) { return std::string(info.param.name); });

// weston's Xwayland: what weston draws around a window, shadow and all, is
// its own, and it tells X clients nothing of it; on its output, both
// drawing areas are whole, nothing over either, the score read back from
// the output's pixels. Its headless back end has no keyboard to give.
TEST(MenuLaunchOnWeston, BothWholeOnTheOutputTheGreetingReadBack) {
  constexpr int WIDTH = 1366, HEIGHT = 768;
  WestonSession weston(WIDTH, HEIGHT);
  GameOptions options = menuLaunch();
  options.binary = builtGame();
  options.display = weston.display();
  GameProcess game(options);
  XClient client(weston.display());
  Display *x = client.display();
  const WindowPlace gameWindow = client.waitForWindow(WINDOW_TITLE);
  const Window score = client.waitForWindow(SCORE_TITLE).id;
  const Rect output{0, 0, WIDTH, HEIGHT};

  // Weston may show the windows a frame or more after they draw (and fade
  // them in): the picture is taken again until it holds both.
  std::vector<std::string> seen;
  Frame shot, own;
  Rect field, text;
  int covered = -1;
  const bool read = waitUntil(
      [&] {
        shot = weston.screenshot();
        own = client.capture(gameWindow);
        field = innerRect(x, gameWindow.id);
        text = innerRect(x, score);
        // The field as the output shows it is the window's own picture.
        covered = 0;
        for (int y = 0; y < own.height; ++y)
          for (int x0 = 0; x0 < own.width; ++x0)
            covered += field.x + x0 >= shot.width || field.y + y >= shot.height ||
                       !near(shot.at(field.x + x0, field.y + y), own.at(x0, y), COLOUR_TOLERANCE);
        return (seen = textIn(shot, text, 1)) == greetingRows() && covered == 0;
      },
      PATIENCE, std::chrono::milliseconds(200));
  EXPECT_TRUE(read) << describeRows(seen) << covered << " of the field's pixels differ on the output";
  EXPECT_TRUE(inside(field, output)) << describe(field);
  EXPECT_TRUE(inside(text, output)) << describe(text);
  EXPECT_FALSE(overlap(field, text)) << describe(field) << " and " << describe(text);
}

// At twice the density both windows are twice the size, and the score
// window's picture is the plain one with each pixel doubled.
TEST(ScoreWindowDensity, TwiceTheSizeEachPixelDoubled) {
  struct Seen {
    WindowPlace game, score;
    Frame picture;
  };
  const auto run = [](const char *resources, int scale) {
    GameSession session(ServerScreen{3840, 2160, std::nullopt, std::nullopt},
                        SessionDesktop{std::nullopt, resources}, menuLaunch());
    Seen seen{session.window(), session.client().waitForWindow(SCORE_TITLE), {}};
    std::vector<std::string> rows;
    EXPECT_TRUE(showsOnScreen(session.client(), seen.score.id, scale, greetingRows(), rows))
        << "scale " << scale << "\n"
        << describeRows(rows);
    seen.picture = session.client().capture(seen.score);
    return seen;
  };
  const Seen one = run("Xft.dpi: 96\n", 1);
  const Seen two = run("Xft.dpi: 192\n", 2);
  EXPECT_EQ(two.game.width, 2 * one.game.width);
  EXPECT_EQ(two.game.height, 2 * one.game.height);
  ASSERT_EQ(two.score.width, 2 * one.score.width);
  ASSERT_EQ(two.score.height, 2 * one.score.height);
  int differing = 0;
  for (int y = 0; y < two.picture.height; ++y)
    for (int x = 0; x < two.picture.width; ++x)
      differing += two.picture.at(x, y) != one.picture.at(x / 2, y / 2);
  EXPECT_EQ(differing, 0) << "of " << two.picture.width * two.picture.height << " pixels";
}

// The desktop shows one application: the game's class, process, icon and
// window group; a title of its own; and no transient of the game's window,
// which desktops would centre over it. It takes no keyboard.
TEST(ScoreWindowIdentity, OneApplicationWithTheGame) {
  GameSession session(ServerScreen{}, SessionDesktop{}, menuLaunch());
  XClient &client = session.client();
  Display *x = client.display();
  const Window game = session.window().id;
  const Window score = client.waitForWindow(SCORE_TITLE).id;
  ASSERT_TRUE(waitUntil([&] { return !cardinalProperty(x, score, "_NET_WM_ICON").empty(); }));

  EXPECT_EQ(windowClass(x, score), windowClass(x, game));
  for (const char *property : {"_NET_WM_PID", "_NET_WM_ICON"})
    EXPECT_EQ(cardinalProperty(x, score, property), cardinalProperty(x, game, property)) << property;
  EXPECT_EQ(cardinalProperty(x, score, "_NET_WM_PID").size(), 1U);
  for (const Window window : {game, score}) {
    XWMHints *hints = XGetWMHints(x, window);
    ASSERT_NE(hints, nullptr);
    EXPECT_TRUE(hints->flags & WindowGroupHint);
    EXPECT_EQ(hints->window_group, game);
    if (window == score) {
      EXPECT_TRUE((hints->flags & InputHint) && !hints->input);
    }
    XFree(hints);
  }
  Window parent = None;
  EXPECT_FALSE(XGetTransientForHint(x, score, &parent)) << "transient for " << parent;
  char *name = nullptr;
  ASSERT_TRUE(XFetchName(x, game, &name));
  EXPECT_STREQ(name, WINDOW_TITLE);
  XFree(name);
}

// With a terminal on any stream, the terminal shows the console: one
// window.
struct TerminalCase {
  const char *name;
  Stream input, output;
  bool stderrOnConsole;
};

void PrintTo(const TerminalCase &c, std::ostream *out) { *out << c.name; }

const TerminalCase TERMINALS[] = {
    {"OnEveryStream", Stream::Console, Stream::Console, true},
    {"OnStandardInputOnly", Stream::Console, Stream::Pipe, false},
    {"OnStandardOutputOnly", Stream::Closed, Stream::Console, false},
    {"OnStandardErrorOnly", Stream::Closed, Stream::Pipe, true},
};

class StartWithATerminal : public testing::TestWithParam<TerminalCase> {};

// Without a window manager the score window would be up before the game
// writes its greeting.
TEST_P(StartWithATerminal, OpensOneWindowOnly) {
  const TerminalCase &c = GetParam();
  GameOptions options;
  options.input = c.input;
  options.output = c.output;
  options.stderrOnConsole = c.stderrOnConsole;
  GameSession session(options);
  ASSERT_TRUE(session.game().waitForConsole("LEERTASTE"));
  EXPECT_FALSE(session.client().findWindow(SCORE_TITLE));
}

INSTANTIATE_TEST_SUITE_P(Streams, StartWithATerminal, testing::ValuesIn(TERMINALS),
                         [](const auto &info) { return std::string(info.param.name); });

// A terminal that runs the game itself (xterm -e): once the game draws its
// field, after it would have opened the score window, it has one window.
TEST(StartWithATerminal, XtermRunningItOpensOneWindowOnly) {
  Xvfb server;
  XClient client(server.display());
  GameOptions options;
  options.display = server.display();
  options.binary = builtGame();
  options.prefix = {"xterm", "-e"};
  GameProcess terminal(options);
  const WindowPlace window = client.waitForWindow(WINDOW_TITLE, WINDOW_PATIENCE);
  EXPECT_TRUE(waitUntil([&] { return paddleBounds(client.capture(window)).has_value(); }));
  EXPECT_FALSE(client.findWindow(SCORE_TITLE));
}

TEST(ScoreWindowClose, LeavesTheGamePlaying) {
  GameSession session(ServerScreen{}, SessionDesktop{}, menuLaunch());
  XClient &client = session.client();
  const WindowPlace score = client.waitForWindow(SCORE_TITLE);
  ASSERT_TRUE(client.offersClose(score));
  client.requestClose(score);
  EXPECT_TRUE(waitUntil([&] { return !client.findWindow(SCORE_TITLE); }));
  session.tapKey(XK_space);
  EXPECT_TRUE(ballSetOff(session));
  EXPECT_FALSE(session.game().waitForExit(std::chrono::milliseconds(500)));
  EXPECT_TRUE(client.findWindow(WINDOW_TITLE));
}

TEST(ScoreWindowClose, ClosingTheGameEndsItAndBothWindowsGo) {
  GameSession session(ServerScreen{}, SessionDesktop{}, menuLaunch());
  XClient &client = session.client();
  client.waitForWindow(SCORE_TITLE);
  client.requestClose(session.window());
  const std::optional<ExitStatus> status = session.game().waitForExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
  EXPECT_TRUE(waitUntil([&] { return !client.findWindow(SCORE_TITLE) && !client.findWindow(WINDOW_TITLE); }));
}

}  // namespace
