#pragma once

#include <cstdint>

// Sleeps for up to `micros`, and not at all or less while the window system
// has input for the game, so a key or a pointer move is served at once.
// Each system's folder has its own.
void waitForInput(std::int64_t micros);
