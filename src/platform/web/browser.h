#pragma once

#include <cstdint>

// The little the web side's loop asks of the browser; the loop's tests
// supply a browser of their own.

// Calls `callback` once, when `micros` have passed (at the earliest).
void browserTimeout(std::int64_t micros, void (*callback)());
// Calls `callback` once, before the browser next paints the page.
void browserAnimationFrame(void (*callback)());
