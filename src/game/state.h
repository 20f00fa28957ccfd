#pragma once

#include <cstdint>
#include <ctime>

// The game's state, shared by every part of the program for the whole run.
// Positions are in field units.

extern double ballX;
extern double ballY;
extern double ballDX;  // only its sign ever changes
extern double ballDY;

extern float paddleX;      // left edge as the mouse last put it
extern double paddleLeft;  // edges as last drawn: what the ball meets
extern double paddleRight;

extern int rowCount;  // rows in play from the top; -1 before the first game
extern int score;

extern int windowWidth;
extern int windowHeight;

// Milliseconds, wide enough that a game may stay open for any length of time.
extern std::int64_t lastClock;
extern std::time_t rowStamp;  // calendar time of the last row push
