// The coarse clock that paces the ball, and how long the idle call sleeps
// until its next tick.

#include "platform/ticks.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Steps through one second by single microseconds, so a reading that changes anywhere but at a
// tick's start is caught at that microsecond.
TEST(Ticks, ReadingChangesExactlyAtEachTickAndSixtyFourTimesASecond) {
  int changes = 0;
  // The end is included: 1000000 / 15625 = 64, so the 64th change falls on the last microsecond.
  for (std::int64_t micros = 1; micros <= 1000000; ++micros) {
    const bool changed = tickMillis(micros) != tickMillis(micros - 1);
    ASSERT_EQ(changed, tickIndex(micros) != tickIndex(micros - 1)) << "at " << micros << " us";
    changes += changed;
  }
  EXPECT_EQ(changes, 64);
}

// Each reading is its tick's start: 999999 lies in tick 63, which starts at 984375 us, hence 984.
TEST(Ticks, ReadingsAtTickStartsAreWholeMillisecondsRoundedDown) {
  const struct {
    std::int64_t micros, millis;
  } cases[] = {{0, 0},      {15624, 0},  {15625, 15},     {31249, 15},  {31250, 31},
               {46875, 46}, {62500, 62}, {1000000, 1000}, {999999, 984}};
  for (const auto &c : cases) EXPECT_EQ(tickMillis(c.micros), c.millis) << "at " << c.micros << " us";
}

// The expected wait is (tick + 1) * 15625 - micros, or 0 once that is past: tick 1 at 20000 gives
// 31250 - 20000 = 11250.
TEST(Ticks, WaitEndsAtTheStartOfTheTickAfterTheLastIdleCall) {
  const struct {
    std::int64_t tick, micros, wait;
    const char *what;
  } cases[] = {
      {0, 0, 15625, "at the start of the tick just served"},
      {0, 15624, 1, "a microsecond before the next tick"},
      {0, 15625, 0, "the next tick has begun"},
      {0, 40000, 0, "a stall: a tick was missed, no sleep before the step that is due"},
      {1, 15625, 15625, "tick 1 served at its first microsecond"},
      {1, 20000, 11250, "tick 1 served late in it"},
      {-1, 0, 0, "no idle call yet: the first never waits"},
      {-1, 123456, 0, "no idle call yet, later start"},
  };
  for (const auto &c : cases) EXPECT_EQ(microsUntilAfter(c.tick, c.micros), c.wait) << c.what;
}

}  // namespace
