#include "fake_platform.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <vector>

#include "game/bricks.h"
#include "game/platform.h"
#include "game/state.h"
#include "platform/system.h"

FakeWorld world;

namespace {

// Every state variable of the game but the grid, which is an array.
auto stateVariables() {
  return std::tie(ballX, ballY, ballDX, ballDY, paddleX, paddleLeft, paddleRight, rowCount, score,
                  windowWidth, windowHeight, lastClock, rowStamp);
}

template <typename... T>
std::tuple<T...> valuesOf(const std::tuple<T &...> &variables) {
  return variables;
}

// The state as the program starts, taken before any test has run: the
// game's own initial values.
const auto AT_START = valuesOf(stateVariables());
const std::vector<Brick> BRICKS_AT_START(std::begin(bricks), std::end(bricks));

}  // namespace

void resetWorld() {
  world = FakeWorld{};
  stateVariables() = AT_START;
  std::copy(BRICKS_AT_START.begin(), BRICKS_AT_START.end(), std::begin(bricks));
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
