#pragma once

#include <cstdint>

// The ball is paced by a coarse clock, as a 64 Hz system timer gives: the
// reading in milliseconds moves on once per tick of 15.625 ms.
constexpr std::int64_t TICK_MICROS = 15625;
constexpr std::int64_t MICROS_PER_MILLI = 1000;

// The number of the tick that `micros` falls in; the reading changes exactly
// when this does.
constexpr std::int64_t tickIndex(std::int64_t micros) { return micros / TICK_MICROS; }

// The millisecond reading at the start of the tick that `micros` falls in.
constexpr std::int64_t tickMillis(std::int64_t micros) {
  return tickIndex(micros) * TICK_MICROS / MICROS_PER_MILLI;
}

// How long, at `micros`, until the tick after `tick` begins; 0 once it has.
constexpr std::int64_t microsUntilAfter(std::int64_t tick, std::int64_t micros) {
  const std::int64_t next = (tick + 1) * TICK_MICROS;
  return micros < next ? next - micros : 0;
}
