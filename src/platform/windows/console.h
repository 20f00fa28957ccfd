#pragma once

// While the game runs, its console window is titled "Ziegbar" and a click
// into it cannot start a selection (QuickEdit), during which the console
// would hold the game's next write and with it the game. Both are put back
// when the game ends, for the command prompt it was started from. Nothing
// happens when standard output is not a console.
void settleConsoleWindow();
