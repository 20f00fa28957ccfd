#pragma once

// Every fixed size of the game, in field units unless a name says pixels.
// The field is a square with its origin at the bottom left, y growing up.

// Field
constexpr double FIELD_SIZE = 2.0;

// Ball: the radius is single precision on purpose; its value sits just below
// 0.02, which keeps the paddle band and the side edges off their boundaries.
constexpr float BALL_RADIUS = 0.02f;
constexpr double BALL_STEP = 0.01;

// Paddle: lies on the bottom edge; its top catches a falling ball only while
// the ball's lowest point is inside the band just below the top.
constexpr double PADDLE_WIDTH = 0.3;
constexpr double PADDLE_HEIGHT = 0.1;
constexpr double PADDLE_BAND_FLOOR = 0.09;

// Bricks
constexpr double BRICK_WIDTH = 0.2;
constexpr double BRICK_HEIGHT = 0.1;
constexpr int GRID_COLUMNS = 10;
constexpr int GRID_ROWS = 50;
constexpr int START_ROWS = 9;
constexpr double ROW_INTERVAL = 10.0;  // seconds of calendar time

// Window size at start, in screen pixels
constexpr int WINDOW_WIDTH = 800;
constexpr int WINDOW_HEIGHT = 600;
