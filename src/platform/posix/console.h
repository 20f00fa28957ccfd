#pragma once

// Ends the console's last line if the game left it open, so whatever the
// terminal shows next starts on a line of its own. Registered to run at exit.
void consoleEndLine();
