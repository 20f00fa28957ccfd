// The ball's pace at any run length: near and across 2^31 milliseconds,
// where a 32-bit reading would wrap, and far beyond.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "fake_platform.h"
#include "game/ball.h"
#include "game/state.h"
#include "platform/ticks.h"

namespace {

constexpr std::int64_t WRAP_MILLIS = std::int64_t{1} << 31;
constexpr std::int64_t MICROS_PER_MILLI = 1000;

struct RunLength {
  const char *name;
  std::int64_t startMillis;  // elapsed time at the first reading
};

const RunLength RUN_LENGTHS[] = {
    {"just begun", 0},
    {"just before 2^31 ms", WRAP_MILLIS - 60},
    {"on 2^31 - 1 ms", WRAP_MILLIS - 1},
    {"just before 2^32 ms", 2 * WRAP_MILLIS - 60},
    {"2^53 ms", std::int64_t{1} << 53},
    {"at the end of the reading's range", std::numeric_limits<std::int64_t>::max() - 200},
};

struct Position {
  double x, y;
  bool operator==(const Position &other) const { return x == other.x && y == other.y; }
};

// Calls the step three times per reading, the reading one millisecond on
// each time: one step per reading, whatever the readings are.
std::vector<Position> playFrom(std::int64_t startMillis, int readings) {
  resetWorld();
  world.clock = startMillis;
  lastClock = startMillis;
  std::vector<Position> path;
  for (int reading = 0; reading < readings; ++reading) {
    ++world.clock;
    for (int call = 0; call < 3; ++call) stepBall();
    path.push_back({ballX, ballY});
  }
  return path;
}

TEST(ClockWrap, OneStepPerReadingAtAnyRunLength) {
  const int readings = 120;
  const std::vector<Position> reference = playFrom(0, readings);

  for (const RunLength &run : RUN_LENGTHS) {
    SCOPED_TRACE(run.name);
    const std::vector<Position> path = playFrom(run.startMillis, readings);

    EXPECT_EQ(world.frameRequests, readings);
    EXPECT_EQ(lastClock, run.startMillis + readings);
    EXPECT_EQ(path, reference);
  }
}

// The real clock's reading moves on once per tick of 15.625 ms, never twice
// and never not at all, however long the process has run.
TEST(ClockWrap, TickReadingAdvancesOncePerTick) {
  for (const RunLength &run : RUN_LENGTHS) {
    if (run.startMillis > std::numeric_limits<std::int64_t>::max() / MICROS_PER_MILLI - 2000) continue;
    SCOPED_TRACE(run.name);
    const std::int64_t start = run.startMillis * MICROS_PER_MILLI;
    const std::int64_t span = 2000 * MICROS_PER_MILLI;

    int changes = 0;
    std::int64_t reading = tickMillis(start);
    for (std::int64_t micros = start; micros <= start + span; micros += 125) {
      const std::int64_t next = tickMillis(micros);
      const bool newTick = tickIndex(micros) != tickIndex(micros - 125);
      if (micros > start) {
        ASSERT_EQ(next != reading, newTick) << "at " << micros << " us";
      }
      if (next != reading) {
        ASSERT_TRUE(next - reading == 15 || next - reading == 16) << next - reading << " ms at " << micros;
        ++changes;
      }
      reading = next;

      const std::int64_t wait = microsUntilAfter(tickIndex(micros), micros);
      ASSERT_GT(wait, 0);
      ASSERT_LE(wait, TICK_MICROS);
      ASSERT_EQ(tickIndex(micros + wait), tickIndex(micros) + 1);
    }
    EXPECT_EQ(changes, span / TICK_MICROS);
  }
}

// The step paced by the real tick reading, asked a thousand times a second
// for two seconds across the wrap: 128 ticks, 128 steps.
TEST(ClockWrap, BallPacedByTicksAcrossTheWrap) {
  for (std::int64_t startMillis : {WRAP_MILLIS - 1000, 2 * WRAP_MILLIS - 1000, std::int64_t{1} << 53}) {
    SCOPED_TRACE(startMillis);
    resetWorld();
    std::int64_t micros = startMillis * MICROS_PER_MILLI;
    world.clock = tickMillis(micros);
    lastClock = world.clock;

    for (int call = 0; call < 2000; ++call) {
      micros += MICROS_PER_MILLI;
      world.clock = tickMillis(micros);
      stepBall();
    }

    EXPECT_EQ(world.frameRequests, 2000 * MICROS_PER_MILLI / TICK_MICROS);
    EXPECT_EQ(lastClock, world.clock);
  }
}

}  // namespace
