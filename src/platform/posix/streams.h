#pragma once

// Each of standard input, output and error that the game was started
// without is opened on /dev/null. Call before anything opens a file or a
// connection: the lowest free descriptor goes to whatever opens next, and
// the console's text would land in it.
void fillClosedStreams();

// A console whose reader has gone fails its write instead of ending the game.
void ignoreBrokenPipes();

// A terminal closed under the game (its hang-up) leaves the game playing:
// the streams that were on it go to /dev/null, their text lost as a gone
// reader's, and a terminal that waits for the last of them (xterm) can go.
void outliveTheTerminal();

// Whether any of standard input, output and error is a terminal; none is
// when a desktop's menu starts the game.
bool onTerminal();
