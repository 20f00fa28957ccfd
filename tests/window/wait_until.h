#pragma once

#include <chrono>
#include <functional>

// How long the window tests wait for anything that should happen soon: long
// enough for a loaded two-core machine, short polls so a pass stays quick.
constexpr std::chrono::milliseconds PATIENCE{20000};
constexpr std::chrono::milliseconds POLL{5};

// Checks `condition` every `poll` until it holds or `timeout` has passed.
// Returns whether it held; it is checked at least once.
bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout = PATIENCE,
               std::chrono::milliseconds poll = POLL);
