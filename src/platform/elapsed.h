#pragma once

#include <cstdint>

// Microseconds since the game began, from the system's monotonic clock;
// every clock of the game is read from it. Each system has its own.
std::int64_t elapsedMicros();
