#include "steering.h"

#include <algorithm>
#include <optional>

#include "game_view.h"

namespace {

// Where a falling ball will meet the paddle's top, from two sightings in
// different frames: a step's pixels across for every step's down, off the
// side walls. A rising ball is met where it is.
int landingX(Point before, Point now) {
  if (now.y <= before.y) return now.x;
  const int steps =
      std::max(WINDOW_HEIGHT - PADDLE_PIXELS_HIGH - BALL_PIXELS_HALF_HIGH - now.y, 0) / STEP_PIXELS_DOWN;
  const int across = now.x > before.x ? STEP_PIXELS_ACROSS : now.x < before.x ? -STEP_PIXELS_ACROSS : 0;
  const int low = BALL_PIXELS_HALF_WIDE, span = WINDOW_WIDTH - 2 * BALL_PIXELS_HALF_WIDE;
  int x = (now.x - low + across * steps) % (2 * span);
  if (x < 0) x += 2 * span;
  return low + (x <= span ? x : 2 * span - x);
}

// Steers by where the ball will land rather than where it was last seen,
// so a slow look on a busy machine still comes in time.
bool steerPaddle(GameSession &session, const std::function<bool()> &done, std::chrono::milliseconds timeout,
                 const std::function<int(int landing)> &pointerX) {
  std::optional<Point> seen;
  int pointer = -1;
  return waitUntil(
      [&] {
        if (done()) return true;
        const auto ball = ballCentre(session.capture());
        if (!ball || (seen && ball->x == seen->x && ball->y == seen->y)) return false;
        const int target = pointerX(seen ? landingX(*seen, *ball) : ball->x);
        seen = ball;
        if (target != pointer) session.movePointer(pointer = target, WINDOW_HEIGHT / 2);
        return false;
      },
      timeout, std::chrono::milliseconds(8));
}

}  // namespace

bool keepBallInPlay(GameSession &session, const std::function<bool()> &done,
                    std::chrono::milliseconds timeout) {
  return steerPaddle(session, done, timeout, pointerFor);
}

bool keepAwayFromBall(GameSession &session, const std::function<bool()> &done,
                      std::chrono::milliseconds timeout) {
  return steerPaddle(session, done, timeout,
                     [](int landing) { return landing < WINDOW_WIDTH / 2 ? WINDOW_WIDTH - 1 : 0; });
}
