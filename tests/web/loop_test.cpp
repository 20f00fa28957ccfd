// The game's part of the browser's loop, against a browser that runs timers
// and repaints on a clock the tests move: every step's frame is drawn once
// before the next step, at most one step an idle call, 64 steps a second,
// and nothing moves while the page is hidden.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "console_messages.h"
#include "fake_gl.h"
#include "front/callbacks.h"
#include "game/dimensions.h"
#include "game/platform.h"
#include "game/state.h"
#include "platform/system.h"
#include "platform/ticks.h"
#include "platform/web/browser.h"
#include "platform/web/page_clock.h"

namespace {

constexpr std::int64_t SECOND = 1000000;
constexpr std::int64_t REPAINT_MICROS = SECOND / 60;  // a 60 Hz display
constexpr int SPACE = ' ';

// The browser: timers, repaints and its clock. The clock only ever moves
// on, also from one test to the next, as the page's does.
struct FakeBrowser {
  std::int64_t now = 0;
  std::int64_t timerLateness = 0;                  // how late every timer fires
  std::multimap<std::int64_t, void (*)()> timers;  // by the time they are due
  std::vector<void (*)()> repaints;
  std::int64_t nextRepaint = 0;
  int mostTimersAtOnce = 0;
  // A hidden page gets no repaints, and its timers wait for the next whole
  // second, as browsers throttle background tabs; shown again, they come
  // when they were due.
  bool hidden = false;
} browser;

// Where the calendar stood when the page began: any time of day.
constexpr double START_DATE_MILLIS = 1.7e12 + 123;

std::string panel;

struct Position {
  double x, y;
  bool operator==(const Position &other) const { return x == other.x && y == other.y; }
};

// What each call from the browser did: an idle call or a repaint, and the
// steps it made.
struct Call {
  bool idle;
  int steps;
};

std::vector<Call> calls;
std::vector<Position> stepped;  // the ball after each step

// The ball as the frame drew it: its first outline vertex is straight
// above the centre, one radius up, in view coordinates.
Position ballInFrame(const DrawCall &ball) { return {ball.vertices[0].x, ball.vertices[0].y}; }
Position ballAsItWouldBeDrawn() {
  const double r = BALL_RADIUS;
  return {(ballX - 1.0) + r * 0, (ballY - 1.0) + r * 1};
}

int framesDrawn() {
  return static_cast<int>(std::count(graphics.calls.begin(), graphics.calls.end(), "glClear"));
}

std::vector<Position> ballsDrawn() {
  std::vector<Position> balls;
  for (const DrawCall &draw : graphics.draws)
    if (draw.vertices.size() == 8) balls.push_back(ballInFrame(draw));
  return balls;
}

void run(void (*callback)(), bool idle) {
  const Position before = ballAsItWouldBeDrawn();
  callback();
  const bool moved = !(ballAsItWouldBeDrawn() == before);
  if (moved) stepped.push_back(ballAsItWouldBeDrawn());
  calls.push_back({idle, moved ? 1 : 0});
}

// Runs the browser until `micros` from now: timers when due, repaints on
// the display's beat, in the order of their times.
void runFor(std::int64_t micros) {
  const std::int64_t until = browser.now + micros;
  for (;;) {
    const auto timer = browser.timers.begin();
    std::int64_t timerDue = timer != browser.timers.end() ? timer->first : INT64_MAX;
    if (browser.hidden && timerDue != INT64_MAX) timerDue = (timerDue + SECOND - 1) / SECOND * SECOND;
    const std::int64_t repaintDue = browser.hidden ? INT64_MAX : browser.nextRepaint;
    const std::int64_t next = std::min(timerDue, repaintDue);
    if (next > until) break;
    browser.now = std::max(browser.now, next);  // an overdue timer runs now
    if (timerDue <= repaintDue) {
      void (*callback)() = timer->second;
      browser.timers.erase(timer);
      run(callback, true);
    } else {
      browser.nextRepaint += REPAINT_MICROS;
      std::vector<void (*)()> due;
      due.swap(browser.repaints);
      for (auto callback : due) run(callback, false);
    }
  }
  browser.now = until;
}

int steps() { return static_cast<int>(stepped.size()); }

void hidePage() {
  browser.hidden = true;
  pageHidden();
}

// The display's beat went on meanwhile.
void showPage() {
  browser.hidden = false;
  while (browser.nextRepaint < browser.now) browser.nextRepaint += REPAINT_MICROS;
  pageShown();
}

class WebLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    // Once, as the page does: its clock then only ever moves on.
    static const bool clockStarted = [] {
      startPageClock();
      return true;
    }();
    ASSERT_TRUE(clockStarted);
    resetGraphics();
    calls.clear();
    stepped.clear();
    panel.clear();
    browser.timerLateness = 0;
    browser.mostTimersAtOnce = 0;
    // A run whose ball starts upwards from the centre, the paddle at the
    // far left, away from where the first fall lands.
    setLoopCallbacks(onIdle, onDisplay);
    ballDX = BALL_STEP;
    ballDY = BALL_STEP;
    onMouseMove(0, 0);
    runFor(REPAINT_MICROS);
  }
  void TearDown() override {
    // Nothing left for the next test: no idle calls, no frame pending.
    removeIdle();
    runFor(SECOND);
    ASSERT_TRUE(browser.timers.empty());
    ASSERT_TRUE(browser.repaints.empty());
  }
};

// No input during play: the frames show the ball at every position it
// steps to, each once and in order, so every position meets the bricks.
TEST_F(WebLoop, EveryStepIsDrawnOnceBeforeTheNext) {
  for (std::int64_t lateness : {0, 3000, 12000}) {
    SCOPED_TRACE("timers late by " + std::to_string(lateness) + " us");
    SetUp();
    browser.timerLateness = lateness;
    onKey(SPACE, 0, 0);
    resetGraphics();  // the key's own frame may or may not be drawn yet
    const std::size_t stepsBefore = stepped.size();
    runFor(3 * SECOND);  // past the lost ball
    ASSERT_GT(steps(), 50);
    const std::vector<Position> drawn = ballsDrawn();
    const std::vector<Position> madeHere(stepped.begin() + stepsBefore, stepped.end());
    // The first frame may be the key's, with the ball at the centre.
    const auto firstStep = std::find(drawn.begin(), drawn.end(), madeHere.front());
    ASSERT_NE(firstStep, drawn.end());
    EXPECT_EQ(std::vector<Position>(firstStep, drawn.end()), madeHere);
    EXPECT_LE(firstStep - drawn.begin(), 1);
  }
}

TEST_F(WebLoop, AtMostOneStepAnIdleCallAndNoneInARepaint) {
  onKey(SPACE, 0, 0);
  runFor(SECOND);
  // A stall of a quarter of a second: no steps are made up afterwards.
  browser.timerLateness = SECOND / 4;
  runFor(SECOND / 2);
  browser.timerLateness = 0;
  runFor(SECOND / 4);
  for (const Call &call : calls) {
    EXPECT_LE(call.steps, 1);
    if (!call.idle) {
      EXPECT_EQ(call.steps, 0);
    }
  }
}

struct PaceCase {
  const char *name;
  std::int64_t lateness;  // of every timer
};

// One step a tick, however late within the tick the timers come.
const PaceCase PACE_CASES[] = {{"timers on time", 0}, {"a millisecond late", 1000}, {"late by 15 ms", 15000}};

TEST_F(WebLoop, SixtyFourStepsASecond) {
  for (const PaceCase &c : PACE_CASES) {
    SCOPED_TRACE(c.name);
    SetUp();
    browser.timerLateness = c.lateness;
    onKey(SPACE, 0, 0);
    const int before = steps();
    // The first fall is longer than a second.
    runFor(SECOND);
    EXPECT_NEAR(steps() - before, 64, 1);
    TearDown();
  }
}

// Drawing every step's frame costs idle calls no more than one per tick.
TEST_F(WebLoop, IdleCallsComeOnceATick) {
  onKey(SPACE, 0, 0);
  runFor(SECOND);
  const auto idleCalls = std::count_if(calls.begin(), calls.end(), [](const Call &c) { return c.idle; });
  EXPECT_LE(idleCalls, 64 + 2);
  EXPECT_GE(idleCalls, 64 - 1);
}

// A lost ball removes the idle callback; the space bar at once after it
// installs it again while the last timer still waits. One chain, not two.
TEST_F(WebLoop, RestartRightAfterTheLostBallKeepsOneChainOfIdleCalls) {
  onKey(SPACE, 0, 0);
  runFor(3 * SECOND);
  ASSERT_NE(panel.find(REPORT_BEFORE), std::string::npos);
  onKey(SPACE, 0, 0);
  for (int i = 0; i < 5; ++i) {
    removeIdle();
    onKey(SPACE, 0, 0);
  }
  EXPECT_LE(browser.timers.size(), 1u);
  calls.clear();
  const int before = steps();
  runFor(SECOND);
  EXPECT_NEAR(steps() - before, 64, 1);
  EXPECT_LE(browser.mostTimersAtOnce, 1);
}

// Input while waiting: frames come at the next repaint, one for any number
// of requests, and no timers run while no game is played.
TEST_F(WebLoop, InputFramesComeWithTheNextRepaint) {
  const int frames = framesDrawn();
  onMouseMove(100, 0);
  onMouseMove(200, 0);
  onKey('a', 0, 0);
  EXPECT_EQ(framesDrawn(), frames);
  EXPECT_TRUE(browser.timers.empty());
  runFor(REPAINT_MICROS);
  EXPECT_EQ(framesDrawn(), frames + 1);
  runFor(SECOND);
  EXPECT_EQ(framesDrawn(), frames + 1);
  EXPECT_TRUE(browser.timers.empty());
}

// How long a page stays hidden: long enough for rows to fall due, and for
// a ball stepped once a throttled second to be lost.
const std::int64_t HIDDEN_FOR[] = {20 * SECOND, 150 * SECOND};

// Hidden in play: no step, no row and no lost ball in the background, and
// on return the ball goes on from where it was, at its pace.
TEST_F(WebLoop, AHiddenPageStandsStillAndGoesOnWhereItWas) {
  for (std::int64_t hidden : HIDDEN_FOR) {
    SCOPED_TRACE("hidden for " + std::to_string(hidden / SECOND) + " s");
    SetUp();
    onKey(SPACE, 0, 0);
    runFor(SECOND / 4);
    const int rows = rowCount;
    const int stepsBefore = steps();
    const Position before = ballAsItWouldBeDrawn();
    const std::int64_t clock = clockMillis();
    const std::time_t calendar = calendarSeconds();
    hidePage();
    runFor(hidden);
    EXPECT_EQ(steps(), stepsBefore);
    EXPECT_EQ(clockMillis(), clock);
    EXPECT_EQ(calendarSeconds(), calendar);
    showPage();
    runFor(SECOND / 2);
    EXPECT_EQ(rowCount, rows);
    EXPECT_EQ(panel.find("GAME OVER"), std::string::npos);
    ASSERT_GT(steps(), stepsBefore);
    // One step on from where it stood: its displacement is one step.
    const Position first = stepped[stepsBefore];
    EXPECT_NEAR(first.x, before.x, BALL_STEP * 1.001);
    EXPECT_NEAR(first.y, before.y, BALL_STEP * 1.001);
    EXPECT_NEAR(steps() - stepsBefore, 32, 1);
    TearDown();
  }
}

// The calendar goes on with the visible time only.
TEST_F(WebLoop, TheCalendarLeavesOutTheHiddenTime) {
  const std::time_t start = calendarSeconds();
  runFor(3 * SECOND);
  EXPECT_EQ(calendarSeconds() - start, 3);
  hidePage();
  runFor(40 * SECOND);
  showPage();
  runFor(2 * SECOND);
  EXPECT_EQ(calendarSeconds() - start, 5);
  // Hidden and shown again at once costs nothing either.
  hidePage();
  showPage();
  hidePage();
  runFor(SECOND);
  showPage();
  EXPECT_EQ(calendarSeconds() - start, 5);
}

}  // namespace

double browserMillis() { return static_cast<double>(browser.now) / 1000; }

double browserDateMillis() { return START_DATE_MILLIS + browserMillis(); }

void browserTimeout(std::int64_t micros, void (*callback)()) {
  browser.timers.emplace(browser.now + micros + browser.timerLateness, callback);
  browser.mostTimersAtOnce = std::max(browser.mostTimersAtOnce, static_cast<int>(browser.timers.size()));
}

void browserAnimationFrame(void (*callback)()) { browser.repaints.push_back(callback); }

void writeConsole(const std::string &text) { panel += text; }

void consoleClear() { panel.clear(); }
