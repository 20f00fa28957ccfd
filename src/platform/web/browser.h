#pragma once

#include <cstdint>

// The little the web side asks of the browser; the loop's and the page
// clock's tests supply a browser of their own.

// Calls `callback` once, when `micros` have passed (at the earliest).
void browserTimeout(std::int64_t micros, void (*callback)());
// Calls `callback` once, before the browser next paints the page.
void browserAnimationFrame(void (*callback)());
// The page's monotonic time in milliseconds, hidden or not.
double browserMillis();
// The calendar in milliseconds since 1970.
double browserDateMillis();
