/*
 * Turns pixels into facts about the game and pointer positions into paddle positions, without
 * asking the game itself. The ball and the paddle are found as bounding boxes of their colours.
 * The brick functions rest on cellColour, which reads one grid cell and ignores the ball's white.
 */
#include "game_view.h"

#include <cstdlib>

namespace {

constexpr double PIXELS_PER_UNIT = WINDOW_WIDTH / FIELD_SIZE;

}  // namespace

double paddleLeftFor(int pointerX, int width) {
  const float left = static_cast<float>(pointerX * MOUSE_SCALE / width - MOUSE_OFFSET);
  return left < 0 ? 0.0 : left * (width / FIELD_SIZE);
}

// Inverts the mapping of paddleLeftFor at the full window width: from the centre back to the left
// edge, then to field units, then to a pointer pixel. The cast drops the fraction, and the result
// is held within 0 and WINDOW_WIDTH - 1.
int pointerFor(int paddleCentre) {
  // NOLINTNEXTLINE(bugprone-integer-division): the paddle is 120 pixels wide, its half whole
  const double left = (paddleCentre - PADDLE_PIXELS_WIDE / 2) / PIXELS_PER_UNIT;
  const int x = static_cast<int>((left + MOUSE_OFFSET) * WINDOW_WIDTH / MOUSE_SCALE);
  return x < 0 ? 0 : x >= WINDOW_WIDTH ? WINDOW_WIDTH - 1 : x;
}

std::optional<Rect> ballBounds(const Frame &frame) { return boundsOf(frame, frame.whole(), WHITE); }

std::optional<Point> ballCentre(const Frame &frame) {
  const auto bounds = ballBounds(frame);
  if (!bounds) return std::nullopt;
  return Point{bounds->x + bounds->width / 2, bounds->y + bounds->height / 2};
}

std::optional<Rect> paddleBounds(const Frame &frame) {
  return boundsOf(frame, Rect{0, WINDOW_HEIGHT - PADDLE_PIXELS_HIGH, WINDOW_WIDTH, PADDLE_PIXELS_HIGH},
                  PADDLE, COLOUR_TOLERANCE);
}

bool paddleLeftAt(const Frame &frame, long left) {
  const auto paddle = paddleBounds(frame);
  return paddle && std::abs(paddle->x - left) <= 1;
}

std::optional<Rgb> cellColour(const Frame &frame, int row, int column) {
  // A window gone with its game leaves an empty frame: no cell to read.
  if ((column + 1) * BRICK_PIXELS_WIDE > frame.width || (row + 1) * BRICK_PIXELS_HIGH > frame.height)
    return std::nullopt;
  // Stays unset if the ball covers the whole cell, so such a cell yields no colour either.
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
  for (int row = 0; row < WINDOW_HEIGHT / BRICK_PIXELS_HIGH; ++row) {
    bool standing = false;
    for (int column = 0; column < GRID_COLUMNS; ++column) {
      const auto colour = cellColour(frame, row, column);
      if (!colour) return -1;
      standing = standing || *colour != BLACK;
    }
    // The count ends at the first row that is all black; bricks below such a gap are not counted.
    if (!standing) return rows;
    ++rows;
  }
  return rows;
}

std::string wallOf(const Frame &frame, int rows) {
  std::string wall;
  for (int row = 0; row < rows; ++row) {
    if (row > 0) wall += '/';
    for (int column = 0; column < GRID_COLUMNS; ++column) {
      const auto colour = cellColour(frame, row, column);
      // A cell without a single colour counts as standing here, whereas brickRows gives up on it
      // with -1.
      wall += colour && *colour == BLACK ? '0' : '1';
    }
  }
  return wall;
}

std::optional<int> stepsFromCentre(Point ball) {
  const int across = std::abs(ball.x - WINDOW_WIDTH / 2);
  const int down = std::abs(ball.y - WINDOW_HEIGHT / 2);
  // The added pixel lets a ball that lies one pixel short still reach its step. If a step were 6
  // pixels down, a ball 17 down would give 18 / 6 = 3, and 17 is within one pixel of 18. Both
  // distances are absolute, so all four diagonals count.
  const int steps = (down + 1) / STEP_PIXELS_DOWN;
  if (std::abs(across - STEP_PIXELS_ACROSS * steps) > 1 || std::abs(down - STEP_PIXELS_DOWN * steps) > 1)
    return std::nullopt;
  return steps;
}
