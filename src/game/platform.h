#pragma once

#include <cstdint>
#include <ctime>

// The little the game needs from the world around it. The front end supplies
// the toolkit, the clocks and the console; the tests supply fakes.

// System: called first at start-up, before the toolkit opens anything
void prepareSystem();

// Toolkit
void installIdle();   // from now on the toolkit calls onIdle when it is idle
void removeIdle();    // no more idle calls until installIdle
void requestFrame();  // have the toolkit draw a frame soon

// Clocks
std::int64_t clockMillis();     // elapsed since start, paces the ball
std::time_t calendarSeconds();  // wall-clock seconds, paces the row feed
std::uint32_t tickCount();      // any millisecond count; seeds brick colours

// Console: shown at once, also text without a line break
void consolePrint(const char *format, ...) __attribute__((format(printf, 1, 2)));
void consoleClear();
