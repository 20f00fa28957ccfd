#include "fake_platform.h"

#include <algorithm>
#include <iterator>

#include "game/bricks.h"
#include "game/dimensions.h"
#include "game/platform.h"
#include "game/state.h"
#include "platform/system.h"

FakeWorld world;

void resetWorld() {
  world = FakeWorld{};
  ballX = 1.0;
  ballY = 1.0;
  ballDX = BALL_STEP;
  ballDY = BALL_STEP;
  paddleX = 0.0f;
  paddleLeft = 0.0;
  paddleRight = 0.0;
  rowCount = -1;
  score = 0;
  windowWidth = WINDOW_WIDTH;
  windowHeight = WINDOW_HEIGHT;
  lastClock = 0;
  rowStamp = 0;
  std::fill(std::begin(bricks), std::end(bricks), Brick{});
}

void installIdle() { world.idleInstalled = true; }
void removeIdle() { world.idleInstalled = false; }
void requestFrame() { ++world.frameRequests; }

std::int64_t clockMillis() { return world.clock; }
std::time_t calendarSeconds() { return world.calendar; }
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
