#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "damage_watch.h"
#include "harness.h"

// What a scripted game showed from outside the game's process.
struct PlayFigures {
  double seconds = 0.0;              // wall time played
  long frames = 0;                   // drawn into the window
  double stepsPerSecond = 0.0;       // from the ball's way between frames
  std::vector<double> latencies;     // pointer move to paddle drawn there, in ms
  int missedMoves = 0;               // moves whose paddle did not show in time
  int fewestRows = 0, mostRows = 0;  // brick rows seen before each restart
  std::vector<double> rowPushes;     // seconds into play when a pushed row first showed
};

// Plays for `length`: space at once and again every second, before the ball
// can be lost, and the pointer to a new place twice a second in between.
PlayFigures playScripted(GameSession &session, DamageWatch &damage, std::chrono::seconds length);

// Keeps the paddle away from the ball until the game-over report appears in
// the console's transcript after `from`; returns whether it did in `timeout`.
bool loseBall(GameSession &session, DamageWatch &damage, std::size_t from, std::chrono::seconds timeout);

// Frames drawn while merely waiting for `length`.
long watchIdle(GameSession &session, DamageWatch &damage, std::chrono::milliseconds length);
