#pragma once

#include <string>

// Follows the console as the game writes it, message by message. Every byte
// must belong to a score line or a game-over report with the right number.
struct ConsoleReader {
  int scoreLines = 0;  // in the current game
  int gameOvers = 0;   // in the whole run
};

// Consumes what `transcript` holds, as the fake console records it, and
// erases it. Returns "" or a description of the first bytes that are not
// one of the game's messages.
std::string readConsole(ConsoleReader &reader, std::string &transcript);
