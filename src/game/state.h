#pragma once

#include <cstdint>
#include <ctime>

#include "game/dimensions.h"

// The game's state, shared by every part of the program for the whole run,
// each variable listed once: its type, its name and its value as the
// program starts. The list declares the variables here and defines them in
// state.cpp; the tests put them back to their start from it. Positions are
// in field units.
#define GAME_STATE(VARIABLE)                                                            \
  VARIABLE(double, ballX, 1.0)                                                          \
  VARIABLE(double, ballY, 1.0)                                                          \
  VARIABLE(double, ballDX, BALL_STEP) /* only its sign ever changes */                  \
  VARIABLE(double, ballDY, BALL_STEP)                                                   \
  VARIABLE(float, paddleX, 0.0f)    /* left edge as the mouse last put it */            \
  VARIABLE(double, paddleLeft, 0.0) /* edges as last drawn: what the ball meets */      \
  VARIABLE(double, paddleRight, 0.0)                                                    \
  VARIABLE(int, rowCount, -1) /* rows in play from the top; -1 before the first game */ \
  VARIABLE(int, score, 0)                                                               \
  VARIABLE(int, windowWidth, WINDOW_WIDTH)                                              \
  VARIABLE(int, windowHeight, WINDOW_HEIGHT)                                            \
  /* milliseconds, wide enough that a game may stay open for any length of time */      \
  VARIABLE(std::int64_t, lastClock, 0)                                                  \
  VARIABLE(std::time_t, rowStamp, 0) /* calendar time of the last row push */

#define DECLARE_STATE_VARIABLE(type, name, start) extern type name;
GAME_STATE(DECLARE_STATE_VARIABLE)
#undef DECLARE_STATE_VARIABLE
