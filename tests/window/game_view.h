#pragma once

// What the window tests know about the game's looks and its console, and
// two ways of playing it from outside.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "harness.h"

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr int BRICK_PIXELS_WIDE = 80;
constexpr int BRICK_PIXELS_HIGH = 30;
constexpr int COLUMNS = 10;
constexpr int PADDLE_PIXELS_WIDE = 120;
constexpr int PADDLE_PIXELS_HIGH = 30;

const Rgb BLACK{0, 0, 0};
const Rgb WHITE{255, 255, 255};
const Rgb PADDLE{178, 178, 255};  // (0.7, 0.7, 1.0)
// Rounding of 0.7 to 8 bits may go either way.
constexpr int COLOUR_TOLERANCE = 1;

struct Point {
  int x = 0, y = 0;
};

// The ball is the only pure white: brick components stop at 0.99.
std::optional<Rect> ballBounds(const Frame &frame);
std::optional<Point> ballCentre(const Frame &frame);
// The paddle's pixels along the bottom of the window.
std::optional<Rect> paddleBounds(const Frame &frame);

// The one colour of the brick cell at (row, column), the ball's pixels left
// out; none if the cell holds more than one colour or lies outside the frame.
std::optional<Rgb> cellColour(const Frame &frame, int row, int column);
// Brick cells at the top: rows from the top with at least one brick
// standing, each cell in a single colour; -1 if a cell is not uniform.
int brickRows(const Frame &frame);

// How many ball steps (4 pixels across, 3 down per step) the ball lies from
// the window's centre, along one diagonal; none if it is not on one.
std::optional<int> stepsFromCentre(Point ball);

// The console's messages as the game writes them; shownAs (console_screen.h)
// gives them as the
// transcript of what the terminal shows has them.
extern const std::string GREETING;
std::string scoreReport(int score);     // one score line, without the clear before it
std::string gameOverReport(int score);  // the whole report after a lost ball
std::string shownAs(const std::string &written);
// Score lines from `from` on, each on a freshly cleared screen and counting
// up from 1: the last score read and where the lines end. In the console's
// bytes with the terminal's clear sequence, or in the transcript of what
// the terminal showed, where CLEARED marks each clear.
struct ScoreLines {
  int last = 0;
  std::size_t end = 0;
};
ScoreLines readScoreLines(const std::string &console, std::size_t from, const std::string &clear);
ScoreLines readShownScoreLines(const std::string &shown, std::size_t from);
constexpr char CLEARED = ConsoleScreen::CLEARED;
// Whether `text` is a start of `whole`, maybe all of it.
bool startsPart(const std::string &text, const std::string &whole);
// The bytes that clear the screen of a terminal of type `term`, as its
// terminal description gives them.
std::string clearSequence(const std::string &term);

// Moves the paddle under the ball frame by frame until `done` holds.
bool keepBallInPlay(GameSession &session, const std::function<bool()> &done,
                    std::chrono::milliseconds timeout = PATIENCE);
// Keeps the paddle on the far side of the window from the ball until
// `done` holds.
bool keepAwayFromBall(GameSession &session, const std::function<bool()> &done,
                      std::chrono::milliseconds timeout = PATIENCE);
