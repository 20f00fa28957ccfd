#include "game_view.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The pointer x that puts the paddle's centre at pixel `x`: the paddle's
// left edge is at x * 1.72 / width - 0.01 field units, 400 pixels a unit.
int pointerFor(int paddleCentre) {
  const double left = (paddleCentre - PADDLE_PIXELS_WIDE / 2) / 400.0;
  const int x = static_cast<int>((left + 0.01) * WIDTH / 1.72);
  return x < 0 ? 0 : x >= WIDTH ? WIDTH - 1 : x;
}

// Where a falling ball will meet the paddle's top, from two sightings in
// different frames: 4 pixels across for every 3 down, off the side walls.
// A rising ball is met where it is.
int landingX(Point before, Point now) {
  if (now.y <= before.y) return now.x;
  const int ballHalfWidth = 8, ballHalfHeight = 6;
  const int steps = std::max(HEIGHT - PADDLE_PIXELS_HIGH - ballHalfHeight - now.y, 0) / 3;
  const int across = now.x > before.x ? 4 : now.x < before.x ? -4 : 0;
  const int low = ballHalfWidth, span = WIDTH - 2 * ballHalfWidth;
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
        if (target != pointer) session.movePointer(pointer = target, HEIGHT / 2);
        return false;
      },
      timeout, std::chrono::milliseconds(8));
}

}  // namespace

std::optional<Rect> ballBounds(const Frame &frame) { return boundsOf(frame, frame.whole(), WHITE); }

std::optional<Point> ballCentre(const Frame &frame) {
  const auto bounds = ballBounds(frame);
  if (!bounds) return std::nullopt;
  return Point{bounds->x + bounds->width / 2, bounds->y + bounds->height / 2};
}

std::optional<Rect> paddleBounds(const Frame &frame) {
  return boundsOf(frame, Rect{0, HEIGHT - PADDLE_PIXELS_HIGH, WIDTH, PADDLE_PIXELS_HIGH}, PADDLE,
                  COLOUR_TOLERANCE);
}

std::optional<Rgb> cellColour(const Frame &frame, int row, int column) {
  // A window gone with its game leaves an empty frame: no cell to read.
  if ((column + 1) * BRICK_PIXELS_WIDE > frame.width || (row + 1) * BRICK_PIXELS_HIGH > frame.height)
    return std::nullopt;
  std::optional<Rgb> colour;
  for (int y = row * BRICK_PIXELS_HIGH; y < (row + 1) * BRICK_PIXELS_HIGH; ++y)
    for (int x = column * BRICK_PIXELS_WIDE; x < (column + 1) * BRICK_PIXELS_WIDE; ++x) {
      const Rgb pixel = frame.at(x, y);
      if (pixel == WHITE) continue;
      if (!colour) colour = pixel;
      if (pixel != *colour) return std::nullopt;
    }
  return colour;
}

int brickRows(const Frame &frame) {
  int rows = 0;
  for (int row = 0; row < HEIGHT / BRICK_PIXELS_HIGH; ++row) {
    bool standing = false;
    for (int column = 0; column < COLUMNS; ++column) {
      const auto colour = cellColour(frame, row, column);
      if (!colour) return -1;
      standing = standing || *colour != BLACK;
    }
    if (!standing) return rows;
    ++rows;
  }
  return rows;
}

std::optional<int> stepsFromCentre(Point ball) {
  const int across = std::abs(ball.x - WIDTH / 2);
  const int down = std::abs(ball.y - HEIGHT / 2);
  const int steps = (down + 1) / 3;
  if (std::abs(across - 4 * steps) > 1 || std::abs(down - 3 * steps) > 1) return std::nullopt;
  return steps;
}

const std::string GREETING = "\n  Viel Spass mit Ziegbar \n\n  Zum Starten LEERTASTE druecken";

std::string scoreReport(int score) { return " \n  " + std::to_string(score) + " PUNKTE ! \n"; }

std::string gameOverReport(int score) {
  return " \n  GAME OVER \n \n" + std::to_string(score) +
         " PUNKTE ! \n \n LEERTASTE zum neu starten druecken.";
}

std::string shownAs(const std::string &written) { return ConsoleScreen::shownAs(written); }

namespace {

ScoreLines readLines(const std::string &text, std::size_t from, const std::function<std::string(int)> &line) {
  ScoreLines lines{0, from};
  for (;;) {
    const std::string next = line(lines.last + 1);
    if (text.compare(lines.end, next.size(), next) != 0) return lines;
    lines.end += next.size();
    ++lines.last;
  }
}

}  // namespace

ScoreLines readScoreLines(const std::string &console, std::size_t from, const std::string &clear) {
  return readLines(console, from, [&](int score) { return clear + scoreReport(score); });
}

ScoreLines readShownScoreLines(const std::string &shown, std::size_t from) {
  return readLines(shown, from, [](int score) { return CLEARED + shownAs(scoreReport(score)); });
}

bool startsPart(const std::string &text, const std::string &whole) {
  return text.size() <= whole.size() && whole.compare(0, text.size(), text) == 0;
}

// tput's -x leaves out the extra clearing of the scrollback, which is not
// part of the terminal's own clear.
std::string clearSequence(const std::string &term) {
  const std::string command = "tput -x -T " + term + " clear";
  FILE *output = popen(command.c_str(), "r");
  if (output == nullptr) return "";
  std::string sequence;
  char buffer[64];
  for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, output)) > 0;)
    sequence.append(buffer, count);
  return pclose(output) == 0 ? sequence : "";
}

bool keepBallInPlay(GameSession &session, const std::function<bool()> &done,
                    std::chrono::milliseconds timeout) {
  return steerPaddle(session, done, timeout, pointerFor);
}

bool keepAwayFromBall(GameSession &session, const std::function<bool()> &done,
                      std::chrono::milliseconds timeout) {
  return steerPaddle(session, done, timeout, [](int landing) { return landing < WIDTH / 2 ? WIDTH - 1 : 0; });
}
