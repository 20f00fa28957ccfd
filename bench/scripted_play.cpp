#include "scripted_play.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "console_lines.h"
#include "game/dimensions.h"
#include "game_view.h"
#include "window_area.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::duration_cast;
using std::chrono::microseconds;

const auto RESTART_PERIOD = std::chrono::milliseconds(1000);
const auto MOVE_PERIOD = std::chrono::milliseconds(500);
// A move whose paddle has not shown by then counts as missed.
const auto MOVE_PATIENCE = std::chrono::milliseconds(250);
// Pointer places, each far from the one before.
const int POINTER_TARGETS[] = {100, 700, 250, 550, 50, 750, 400, 600, 150, 650};
// More steps than this between two frames is a restart, not play.
const int MOST_STEPS_BETWEEN_FRAMES = 8;
// Frames with a step after a restart that start the timing rather than add
// to it: the first may be seen late, while the restart's frame is still
// being searched for the ball; the second starts the clock.
const int UNTIMED_STEP_FRAMES = 2;
// The box searched first for the ball, around where it was last seen.
const int BALL_BOX = 48;
// How often the console is looked at while no frame comes.
const auto LOOK_AGAIN = std::chrono::milliseconds(100);

double secondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

double pixelsPerUnitX(const WindowPlace &window) { return window.width / FIELD_SIZE; }
double pixelsPerUnitY(const WindowPlace &window) { return window.height / FIELD_SIZE; }

// The window row through the middle of the paddle.
int paddleRow(const WindowPlace &window) {
  return window.height - static_cast<int>(PADDLE_HEIGHT * pixelsPerUnitY(window) / 2);
}

// Finds the ball near its last place, else anywhere in the window.
class BallTracker {
 public:
  explicit BallTracker(GameSession &session) : session_(session) {}

  std::optional<WindowArea::Point> find() {
    const WindowPlace &window = session_.window();
    Display *display = session_.client().display();
    if (last_) {
      const WindowArea around(display, window.id, static_cast<int>(last_->x) - BALL_BOX / 2,
                              static_cast<int>(last_->y) - BALL_BOX / 2, BALL_BOX, BALL_BOX, window.width,
                              window.height);
      if (auto centre = around.whiteCentre()) return last_ = centre;
    }
    const WindowArea whole(display, window.id, 0, 0, window.width, window.height, window.width,
                           window.height);
    return last_ = whole.whiteCentre();
  }

 private:
  GameSession &session_;
  std::optional<WindowArea::Point> last_;
};

// Ball steps from the ball's way between frames: every step moves it one
// step's width across and one step's height up or down, bounces included.
// Time is counted from a frame that shows a step to one that shows a step,
// both alike just after a tick, so frames of pointer moves and restarts,
// which come at any time, do not bend the rate.
class StepCounter {
 public:
  explicit StepCounter(const WindowPlace &window)
      : stepX_(BALL_STEP * pixelsPerUnitX(window)), stepY_(BALL_STEP * pixelsPerUnitY(window)) {}

  void see(double time, WindowArea::Point ball) {
    const long steps = seen_ ? std::lround(std::max(std::fabs(ball.x - last_.x) / stepX_,
                                                    std::fabs(ball.y - last_.y) / stepY_))
                             : 0;
    seen_ = true;
    last_ = ball;
    // A restart puts the ball back at the centre: counting begins anew.
    if (steps > MOST_STEPS_BETWEEN_FRAMES) stepFrames_ = 0;
    if (steps == 0 || steps > MOST_STEPS_BETWEEN_FRAMES) return;
    if (++stepFrames_ > UNTIMED_STEP_FRAMES) {
      steps_ += steps;
      seconds_ += time - stepTime_;
    }
    stepTime_ = time;
  }

  double perSecond() const { return seconds_ > 0.0 ? steps_ / seconds_ : 0.0; }

 private:
  double stepX_, stepY_;
  bool seen_ = false;
  WindowArea::Point last_;
  int stepFrames_ = 0;     // frames that showed a step since the last restart
  double stepTime_ = 0.0;  // of the last frame that showed a step
  long steps_ = 0;
  double seconds_ = 0.0;
};

// Whether the row below the ones a game starts with holds a brick: it comes
// with each push of the row feed, and goes with the next restart.
bool pushedRowStands(GameSession &session) {
  const WindowPlace &window = session.window();
  const int y = static_cast<int>((START_ROWS + 0.5) * BRICK_HEIGHT * pixelsPerUnitY(window));
  const WindowArea row(session.client().display(), window.id, 0, y, window.width, 1, window.width,
                       window.height);
  if (row.empty()) return false;
  for (int x = 0; x < window.width; ++x)
    if (!row.black(x, y) && !row.white(x, y)) return true;
  return false;
}

std::optional<int> paddleLeftNow(GameSession &session) {
  const WindowPlace &window = session.window();
  const int row = paddleRow(window);
  return WindowArea(session.client().display(), window.id, 0, row, window.width, 1, window.width,
                    window.height)
      .paddleLeft(row);
}

// A pointer move waiting to be seen in a frame.
struct Probe {
  bool pending = false;
  Clock::time_point sent;
  double expectedLeft = 0.0;
};

}  // namespace

PlayFigures playScripted(GameSession &session, DamageWatch &damage, std::chrono::seconds length) {
  const WindowPlace &window = session.window();
  PlayFigures figures;
  BallTracker ball(session);
  StepCounter steps(window);
  Probe probe;
  std::size_t target = 0;
  bool rowsSeen = false;
  bool pushedRowStood = false;

  const Clock::time_point start = Clock::now();
  const Clock::time_point end = start + length;
  Clock::time_point nextRestart = start;
  Clock::time_point nextMove = start + MOVE_PERIOD / 2;
  while (Clock::now() < end) {
    if (Clock::now() >= nextRestart) {
      if (nextRestart != start) {
        const int rows = brickRows(session.capture());
        figures.fewestRows = rowsSeen ? std::min(figures.fewestRows, rows) : rows;
        figures.mostRows = rowsSeen ? std::max(figures.mostRows, rows) : rows;
        rowsSeen = true;
      }
      session.tapKey(XK_space);
      nextRestart += RESTART_PERIOD;
    }
    if (Clock::now() >= nextMove) {
      const int x = POINTER_TARGETS[target++ % std::size(POINTER_TARGETS)];
      probe = Probe{true, Clock::now(), paddleLeftFor(x, window.width)};
      session.movePointer(x, window.height / 2);
      nextMove += MOVE_PERIOD;
    }
    if (probe.pending && Clock::now() - probe.sent > MOVE_PATIENCE) {
      ++figures.missedMoves;
      probe.pending = false;
    }

    const Clock::time_point wake = std::min({nextRestart, nextMove, end});
    const int drawn = damage.waitForDrawing(duration_cast<microseconds>(wake - Clock::now()));
    if (drawn == 0) continue;
    const Clock::time_point seen = Clock::now();
    figures.frames += drawn;
    if (auto centre = ball.find()) steps.see(secondsBetween(start, seen), *centre);
    const bool standsNow = pushedRowStands(session);
    if (standsNow && !pushedRowStood) figures.rowPushes.push_back(secondsBetween(start, seen));
    pushedRowStood = standsNow;
    if (probe.pending) {
      const auto left = paddleLeftNow(session);
      if (left && std::fabs(*left - probe.expectedLeft) <= 1.5) {
        figures.latencies.push_back(std::chrono::duration<double, std::milli>(seen - probe.sent).count());
        probe.pending = false;
      }
    }
    session.game().shown();  // keeps the terminal from filling up
  }
  figures.seconds = secondsBetween(start, Clock::now());
  figures.stepsPerSecond = steps.perSecond();
  return figures;
}

bool loseBall(GameSession &session, DamageWatch &damage, std::size_t from, std::chrono::seconds timeout) {
  const WindowPlace &window = session.window();
  BallTracker ball(session);
  const int farLeft = 0, farRight = window.width - 1;
  int pointer = -1;
  const std::string gameOver = shownAs(REPORT_BEFORE);
  const Clock::time_point end = Clock::now() + timeout;
  while (Clock::now() < end) {
    if (session.game().shown().find(gameOver, from) != std::string::npos) return true;
    if (damage.waitForDrawing(duration_cast<microseconds>(LOOK_AGAIN)) == 0) continue;
    const auto centre = ball.find();
    if (!centre) continue;
    const int away = centre->x < window.width / 2.0 ? farRight : farLeft;
    if (away != pointer) session.movePointer(pointer = away, window.height / 2);
  }
  return session.game().shown().find(gameOver, from) != std::string::npos;
}

long watchIdle(GameSession &session, DamageWatch &damage, std::chrono::milliseconds length) {
  long frames = 0;
  const Clock::time_point end = Clock::now() + length;
  while (Clock::now() < end) {
    frames += damage.waitForDrawing(duration_cast<microseconds>(end - Clock::now()));
    session.game().shown();
  }
  return frames;
}
