#include "fake_platform.h"

#include "game/bricks.h"
#include "game/platform.h"
#include "game/state.h"
#include "platform/system.h"

FakeWorld world;

// The game's state as the program starts, from the game's own list, and
// the grid as it starts: all cells empty, as clearBricks leaves them.
void resetWorld() {
  world = FakeWorld{};
#define RESET_STATE_VARIABLE(type, name, start) name = start;
  GAME_STATE(RESET_STATE_VARIABLE)
#undef RESET_STATE_VARIABLE
  clearBricks();
}

void installIdle() { world.idleInstalled = true; }
void removeIdle() { world.idleInstalled = false; }
void requestFrame() { ++world.frameRequests; }

std::int64_t clockMillis() {
  world.clockReadAt = ++world.reads;
  return world.clock;
}

std::time_t calendarSeconds() {
  world.calendarReadAt = ++world.reads;
  return world.calendar;
}
std::uint32_t tickCount() { return world.tick; }

// Formatted by the game's own consolePrint.
void writeConsole(const std::string &text) {
  world.screen += text;
  world.transcript += text;
}

void consoleClear() {
  world.screen.clear();
  world.transcript += CLEAR_MARK;
  ++world.clears;
}
