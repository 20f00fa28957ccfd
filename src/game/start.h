#pragma once

// Starts a new game, or restarts the one being played.
void startGame();
