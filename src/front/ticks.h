#pragma once

#include <cstdint>

// The ball is paced by a coarse clock, as a 64 Hz system timer gives: the
// reading in milliseconds moves on once per tick of 15.625 ms.
constexpr std::int64_t TICK_MICROS = 15625;

// The millisecond reading at the start of the tick that `micros` falls in.
constexpr std::int64_t tickMillis(std::int64_t micros) { return micros / TICK_MICROS * TICK_MICROS / 1000; }
