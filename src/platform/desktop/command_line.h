#pragma once

// The game takes no options of its own but these two, and hands the rest
// to the toolkit: --help prints the usage and --version the version, each
// ending the game with status 0; an option that neither the game nor the
// toolkit takes gets one line on stderr and ends it with status 2. Before
// anything else starts, so a mistyped option opens no window.
void takeCommandLine(int argc, char **argv);
