#pragma once

#include <string>

// The console on standard output, as each POSIX system's console hands it
// on: writeStandardOutput shows a message at once; clearStandardOutput
// empties a terminal with its own clear and gives a pipe or a file no
// control bytes.
void writeStandardOutput(const std::string &text);
void clearStandardOutput();

// Ends the console's last line if the game left it open, so whatever the
// terminal shows next starts on a line of its own. Registered to run at exit.
void consoleEndLine();
