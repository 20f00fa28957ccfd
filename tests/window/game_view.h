#pragma once

// What the window tests, the browser tests' Linux player and the bench see
// of the game in its window: where the paddle goes for a pointer, the
// paddle's and the ball's boxes, and the brick cells. Sizes come from the
// game's own dimensions and the front end's mouse mapping, in the pixels of a window of the size it asks for.

#include <optional>
#include <string>

#include "frame.h"
#include "front/window.h"
#include "game/dimensions.h"

// Field units in the window's whole pixels, to the nearest: the ball's
// radius in single precision lies a hair below its pixels.
constexpr int nearestPixel(double pixels) {
  const int whole = static_cast<int>(pixels);
  return pixels - whole >= 0.5 ? whole + 1 : whole;
}
constexpr int pixelsAcross(double units) { return nearestPixel(units * WINDOW_WIDTH / FIELD_SIZE); }
constexpr int pixelsDown(double units) { return nearestPixel(units * WINDOW_HEIGHT / FIELD_SIZE); }

constexpr int BRICK_PIXELS_WIDE = pixelsAcross(BRICK_WIDTH);
constexpr int BRICK_PIXELS_HIGH = pixelsDown(BRICK_HEIGHT);
constexpr int PADDLE_PIXELS_WIDE = pixelsAcross(PADDLE_WIDTH);
constexpr int PADDLE_PIXELS_HIGH = pixelsDown(PADDLE_HEIGHT);
constexpr int BALL_PIXELS_HALF_WIDE = pixelsAcross(BALL_RADIUS);
constexpr int BALL_PIXELS_HALF_HIGH = pixelsDown(BALL_RADIUS);
constexpr int STEP_PIXELS_ACROSS = pixelsAcross(BALL_STEP);
constexpr int STEP_PIXELS_DOWN = pixelsDown(BALL_STEP);

const Rgb BLACK{0, 0, 0};
const Rgb WHITE{255, 255, 255};
const Rgb PADDLE{178, 178, 255};  // (0.7, 0.7, 1.0)
// Rounding of 0.7 to 8 bits may go either way.
constexpr int COLOUR_TOLERANCE = 1;

struct Point {
  int x = 0, y = 0;
};

// Where the paddle's left edge is drawn, in window pixels, for the pointer
// at window pixel `pointerX` of a window `width` pixels wide: the mouse
// mapping in single precision, as the game keeps it; an edge beyond the
// field's left side is drawn from the window's first pixel.
double paddleLeftFor(int pointerX, int width = WINDOW_WIDTH);
// The pointer x that puts the paddle's centre at pixel `paddleCentre`,
// within the window.
int pointerFor(int paddleCentre);

// The ball is the only pure white: brick components stop at 0.99.
std::optional<Rect> ballBounds(const Frame &frame);
std::optional<Point> ballCentre(const Frame &frame);
// The paddle's pixels along the bottom of the window.
std::optional<Rect> paddleBounds(const Frame &frame);
// Whether the paddle's first pixel lies within a pixel of `left`.
bool paddleLeftAt(const Frame &frame, long left);

// The one colour of the brick cell at (row, column), the ball's pixels left
// out; none if the cell holds more than one colour or lies outside the frame.
std::optional<Rgb> cellColour(const Frame &frame, int row, int column);
// Brick cells at the top: rows from the top with at least one brick
// standing, each cell in a single colour; -1 if a cell is not uniform.
int brickRows(const Frame &frame);
// The top `rows` rows, a 1 for each brick standing, rows parted by "/".
std::string wallOf(const Frame &frame, int rows);

// How many ball steps the ball lies from
// the window's centre, along one diagonal; none if it is not on one.
std::optional<int> stepsFromCentre(Point ball);
