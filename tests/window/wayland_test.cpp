// The game on the Wayland desktops players have, through Xwayland: its
// window whole on the output, and the keyboard and pointer with it from
// the start.

#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

#include "compositor.h"
#include "console_messages.h"
#include "desktop.h"
#include "game_view.h"
#include "harness.h"
#include "score_view.h"

namespace {

struct OutputCase {
  Compositor compositor;
  int width, height;
};

void PrintTo(const OutputCase &c, std::ostream *out) {
  *out << nameOf(c.compositor) << " " << c.width << "x" << c.height;
}

// A laptop's screen, where the game's window only just fits, and a desktop's.
const OutputCase OUTPUTS[] = {
    {Compositor::Sway, 1366, 768},       {Compositor::Sway, 1920, 1080},
    {Compositor::Mutter, 1366, 768},     {Compositor::Mutter, 1920, 1080},
    {Compositor::GnomeShell, 1366, 768}, {Compositor::GnomeShell, 1920, 1080},
    {Compositor::KWin, 1366, 768},       {Compositor::KWin, 1920, 1080},
};

// The window with the frame the compositor draws around it, as it says
// (_NET_FRAME_EXTENTS): the window below the root may hold invisible
// borders and shadows as well (mutter's do).
Rect visibleRect(Display *display, Window window) {
  Rect rect = innerRect(display, window);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                         XA_CARDINAL, &type, &format, &count, &left, &data) == Success &&
      format == 32 && count == 4) {
    const auto *extents = reinterpret_cast<const long *>(data);  // left, right, top, bottom
    rect = Rect{rect.x - static_cast<int>(extents[0]), rect.y - static_cast<int>(extents[2]),
                rect.width + static_cast<int>(extents[0] + extents[1]),
                rect.height + static_cast<int>(extents[2] + extents[3])};
  }
  if (data != nullptr) XFree(data);
  return rect;
}

// The game started on the compositor's Xwayland, its window shown.
class OnAWaylandDesktop : public testing::TestWithParam<OutputCase> {
 protected:
  void SetUp() override {
    const OutputCase &c = GetParam();
    session_.emplace(c.compositor, c.width, c.height);
    GameOptions options;
    options.binary = builtGame();
    options.display = session_->display();
    game_.emplace(options);
    ASSERT_TRUE(game_->waitForShown(GREETING));
    client_.emplace(session_->display());
    window_ = client_->waitForWindow(WINDOW_TITLE);
  }

  Display *x() { return client_->display(); }
  // The window's place now, as Xwayland has it: the compositor may have
  // moved or sized it since it opened.
  WindowPlace window() { return client_->findWindow(WINDOW_TITLE).value_or(window_); }
  // The paddle as the window itself draws it, read through Xwayland, at
  // whatever size the compositor gave the window.
  std::optional<Rect> drawnPaddle() {
    const Frame frame = client_->capture(window());
    return boundsOf(frame, frame.whole(), PADDLE, COLOUR_TOLERANCE);
  }

  std::optional<CompositorSession> session_;
  std::optional<GameProcess> game_;
  std::optional<XClient> client_;
  WindowPlace window_;
};

TEST_P(OnAWaylandDesktop, WholeWindowInTheFreeAreaThePaddleInSight) {
  // Once the window shows, and still a picture later, its frame lies in
  // the part of the output that panels leave free (GNOME Shell's top bar
  // takes its room from the work area). Before it shows, KWin may hold it
  // framed at the corner for a moment, which no player sees.
  std::optional<Rect> off;
  const auto keepsOn = [&] {
    const Rect seen = visibleRect(x(), window_.id);
    if (!off && !inside(seen, workArea(x()))) off = seen;
  };
  std::optional<Rect> drawn, shown;
  const bool whole = waitUntil(
      [&] {
        drawn = drawnPaddle();
        if (!session_->showsItsOutput()) return drawn.has_value();
        // What reaches the player: the compositor's own picture of its
        // output holds the paddle as the window draws it, nothing cut off.
        const Frame shot = session_->screenshot();
        shown = boundsOf(shot, shot.whole(), PADDLE, COLOUR_TOLERANCE);
        return drawn && shown && shown->width == drawn->width && shown->height == drawn->height;
      },
      PATIENCE, std::chrono::milliseconds(200));
  keepsOn();
  session_->screenshot();
  keepsOn();
  EXPECT_FALSE(off) << describe(*off) << " in " << describe(workArea(x()));
  ASSERT_TRUE(drawn) << "no paddle in the window";
  if (!session_->showsItsOutput()) return;
  ASSERT_TRUE(shown) << "no paddle on the output";
  EXPECT_TRUE(whole) << "on the output " << describe(*shown) << ", in the window " << describe(*drawn);
}

// The window takes the keyboard and the pointer when it opens: nothing in
// the test hands them to it, as nothing does after a menu launch. The
// pointer stays off the window until space is in, so the key reaches it
// only if the compositor gave it the focus (X would send it to whatever
// lies under the pointer otherwise).
TEST_P(OnAWaylandDesktop, SpaceAndPointerReachTheWindowWithoutAClick) {
  client_->parkPointer();
  std::optional<Point> before;
  ASSERT_TRUE(waitUntil([&] { return (before = ballCentre(client_->capture(window()))).has_value(); }))
      << "no ball";
  client_->tapKey(XK_space);
  std::optional<Point> now;
  const bool moving = waitUntil([&] {
    now = ballCentre(client_->capture(window()));
    return now && (now->x != before->x || now->y != before->y);
  });
  EXPECT_TRUE(moving) << "the ball stays at " << before->x << "," << before->y;

  // The compositor may still move the window once it shows; the pointer
  // moves again to where it is now, as a player's would.
  WindowPlace place;
  std::optional<Rect> paddle;
  const bool followed = waitUntil([&] {
    place = window();
    client_->movePointer(place, place.width * 3 / 4, place.height / 2);
    paddle = drawnPaddle();
    return paddle && paddle->x + paddle->width / 2 > place.width / 2;
  });
  EXPECT_TRUE(followed) << "paddle " << (paddle ? describe(*paddle) : "gone") << " in a window "
                        << place.width << " wide";
}

INSTANTIATE_TEST_SUITE_P(Compositors, OnAWaylandDesktop, testing::ValuesIn(OUTPUTS), [](const auto &info) {
  return std::string(nameOf(info.param.compositor)) + std::to_string(info.param.width) + "x" +
         std::to_string(info.param.height);
});

// A menu launch: no terminal on any stream, so the score window opens
// beside the game's.
class MenuLaunchOnAWaylandDesktop : public testing::TestWithParam<OutputCase> {};

// GNOME Shell and KWin draw a shadow round each window, over the window
// beside it: its pixels darkened, never lit, and by half at the most (a
// window over it would let no light through). The focused window's shadow
// is the darker. KWin's Breeze frames also draw a line round the frame,
// outside it, over the neighbour's edge.
bool shaded(Rgb shown, Rgb own) {
  const auto part = [](int seen, int drawn) {
    return seen <= drawn + COLOUR_TOLERANCE && 2 * seen + COLOUR_TOLERANCE >= drawn;
  };
  return part(shown.red, own.red) && part(shown.green, own.green) && part(shown.blue, own.blue);
}

// How far the compositor draws outside a window's frame: the columns just
// left of it that differ from the output's left edge on the same row.
int outlineWidth(const Frame &shot, const Rect &frame) {
  const int y = frame.y + frame.height / 2;
  int width = 0;
  if (y < 0 || y >= shot.height) return width;
  while (frame.x - width - 1 > 0 && frame.x - width - 1 < shot.width &&
         !near(shot.at(frame.x - width - 1, y), shot.at(0, y), COLOUR_TOLERANCE))
    ++width;
  return width;
}

// Whether (x, y) lies outside `rect` but no further from it than `reach`.
bool besideWithin(const Rect &rect, int x, int y, int reach) {
  const int dx = x < rect.x ? rect.x - x : std::max(0, x - (rect.x + rect.width) + 1);
  const int dy = y < rect.y ? rect.y - y : std::max(0, y - (rect.y + rect.height) + 1);
  return std::max(dx, dy) >= 1 && std::max(dx, dy) <= reach;
}

// How many pixels of the window's own picture `own` differ on the
// compositor's picture `shot`, where its drawing area lies at `area`:
// neither the same, nor in a shadow, nor on the line the compositor draws
// `outline` wide round the frame of the window beside it, `neighbour`.
int differing(const Frame &shot, const Rect &area, const Frame &own, const Rect &neighbour, int outline) {
  int count = 0;
  for (int y = 0; y < own.height; ++y)
    for (int x = 0; x < own.width; ++x) {
      const int sx = area.x + x, sy = area.y + y;
      count += sx >= shot.width || sy >= shot.height ||
               !(shaded(shot.at(sx, sy), own.at(x, y)) || besideWithin(neighbour, sx, sy, outline));
    }
  return count;
}

TEST_P(MenuLaunchOnAWaylandDesktop, BothWholeApartTheGreetingReadBackSpaceWithTheGame) {
  const OutputCase &c = GetParam();
  CompositorSession session(c.compositor, c.width, c.height);
  GameOptions options;
  options.binary = builtGame();
  options.display = session.display();
  options.input = Stream::Closed;
  options.output = Stream::Pipe;
  options.stderrOnConsole = false;
  GameProcess game(options);
  XClient client(session.display());
  Display *x = client.display();
  const Window field = client.waitForWindow(WINDOW_TITLE).id;
  const Window score = client.waitForWindow(SCORE_TITLE).id;
  // Where each lies now: the compositor may move and size them.
  const auto place = [&](const char *title, Window id) {
    return client.findWindow(title).value_or(WindowPlace{id});
  };

  // Once both show, and again after a game has started: both frames
  // inside the free area, neither over the other (sway tiles them side by
  // side).
  std::optional<std::string> misplaced;
  const auto apart = [&] {
    const Rect free = workArea(x), game = visibleRect(x, field), text = visibleRect(x, score);
    if (!misplaced && (!inside(game, free) || !inside(text, free) || overlap(game, text)))
      misplaced = "game " + describe(game) + ", score " + describe(text) + " in " + describe(free);
  };
  std::vector<std::string> seen;
  int fieldOff = -1, scoreOff = -1;
  const bool read = waitUntil(
      [&] {
        const Frame ownScore = client.capture(place(SCORE_TITLE, score));
        if ((seen = textIn(ownScore, ownScore.whole(), 1)) != greetingRows()) return false;
        if (!session.showsItsOutput()) return true;
        // What the player sees: both windows' pictures whole on the
        // compositor's, nothing over either.
        const Frame shot = session.screenshot();
        const Rect gameFrame = visibleRect(x, field), textFrame = visibleRect(x, score);
        const int outline = outlineWidth(shot, gameFrame);
        fieldOff = differing(shot, innerRect(x, field), client.capture(place(WINDOW_TITLE, field)), textFrame,
                             outline);
        scoreOff = differing(shot, innerRect(x, score), ownScore, gameFrame, outline);
        return fieldOff == 0 && scoreOff == 0;
      },
      PATIENCE, std::chrono::milliseconds(200));
  apart();
  EXPECT_TRUE(read) << describeRows(seen) << "on the output, " << fieldOff << " of the field's and "
                    << scoreOff << " of the score's pixels differ";

  // The keyboard stays with the game: the score window never takes it.
  client.parkPointer();
  std::optional<Point> before;
  ASSERT_TRUE(waitUntil([&] {
    return (before = ballCentre(client.capture(place(WINDOW_TITLE, field)))).has_value();
  })) << "no ball";
  client.tapKey(XK_space);
  const bool moving = waitUntil([&] {
    const auto now = ballCentre(client.capture(place(WINDOW_TITLE, field)));
    return now && (now->x != before->x || now->y != before->y);
  });
  EXPECT_TRUE(moving) << "space did not start the game";
  apart();
  EXPECT_FALSE(misplaced) << *misplaced;
}

INSTANTIATE_TEST_SUITE_P(Compositors, MenuLaunchOnAWaylandDesktop, testing::ValuesIn(OUTPUTS),
                         [](const auto &info) {
                           return std::string(nameOf(info.param.compositor)) +
                                  std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
