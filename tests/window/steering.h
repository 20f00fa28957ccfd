#pragma once

// Two ways of playing the game from outside, frame by frame.

#include <chrono>
#include <functional>

#include "harness.h"

// Moves the paddle under the ball until `done` holds.
bool keepBallInPlay(GameSession &session, const std::function<bool()> &done,
                    std::chrono::milliseconds timeout = PATIENCE);
// Keeps the paddle on the far side of the window from the ball until
// `done` holds.
bool keepAwayFromBall(GameSession &session, const std::function<bool()> &done,
                      std::chrono::milliseconds timeout = PATIENCE);
