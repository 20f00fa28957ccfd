#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// The world as the tests see it: clocks they set, and a record of what the
// game asked of the toolkit and wrote to the console.
struct FakeWorld {
  std::int64_t clock = 0;
  std::time_t calendar = 0;
  std::uint32_t tick = 0;
  // Which clock the game read last: every read takes the next number.
  int reads = 0;
  int clockReadAt = 0, calendarReadAt = 0;

  bool idleInstalled = false;
  int frameRequests = 0;

  std::string screen;      // the console since it was last cleared
  std::string transcript;  // everything written, each clear as CLEAR_MARK
  int clears = 0;
};

inline const std::string CLEAR_MARK = "<clear>";

extern FakeWorld world;

// A fresh world and the game state of a run that has just begun.
void resetWorld();
