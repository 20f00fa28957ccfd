#pragma once

// Each of standard input, output and error that the game was started
// without is opened on /dev/null. Call before anything opens a file or a
// connection: the lowest free descriptor goes to whatever opens next, and
// the console's text would land in it.
void fillClosedStreams();

// A console whose reader has gone fails its write instead of ending the game.
void ignoreBrokenPipes();
