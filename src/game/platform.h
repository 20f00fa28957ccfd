#pragma once

#include <cstdint>
#include <ctime>

// The little the game core needs from the world around it. Each system
// supplies it (src/platform/); the tests supply stand-ins.

// Toolkit
void installIdle();   // from now on the system calls the idle callback
void removeIdle();    // no more idle calls until installIdle
void requestFrame();  // have a frame drawn soon

// Clocks
std::int64_t clockMillis();     // elapsed since start, paces the ball
std::time_t calendarSeconds();  // wall-clock seconds, paces the row feed

// Console: shown at once, also text without a line break
void consolePrint(const char *format, ...) __attribute__((format(printf, 1, 2)));
