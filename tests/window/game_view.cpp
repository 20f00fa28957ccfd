#include "game_view.h"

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

// Looks about every other ball step, which leaves the machine to the game.
bool steerPaddle(GameSession &session, const std::function<bool()> &done, std::chrono::milliseconds timeout,
                 const std::function<int(int ballX)> &pointerX) {
  int pointer = -1;
  return waitUntil(
      [&] {
        if (done()) return true;
        const auto ball = ballCentre(session.capture());
        if (ball && pointerX(ball->x) != pointer) {
          pointer = pointerX(ball->x);
          session.movePointer(pointer, HEIGHT / 2);
        }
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

ScoreLines readScoreLines(const std::string &console, std::size_t from, const std::string &clear) {
  ScoreLines lines{0, from};
  for (;;) {
    const std::string next = clear + scoreReport(lines.last + 1);
    if (console.compare(lines.end, next.size(), next) != 0) return lines;
    lines.end += next.size();
    ++lines.last;
  }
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
  return steerPaddle(session, done, timeout, [](int ballX) { return ballX < WIDTH / 2 ? WIDTH - 1 : 0; });
}
