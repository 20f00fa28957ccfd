#pragma once

// Running the real game in a window and watching it from outside.
//
//   GameSession session;                  // own Xvfb, the game, its window
//   session.game().waitForConsole("LEERTASTE");
//   session.movePointer(400, 300);        // real pointer motion (XTest)
//   session.tapKey(XK_space);             // real key press and release
//   Frame frame = session.capture();      // the window's pixels (XGetImage)
//   countPixels(frame, {0, 570, 800, 30}, PADDLE_COLOUR, 1);
//
// The pieces also work alone:
//   Xvfb         a private X server on a free display (xvfb.h)
//   GameProcess  the game on a pseudo-terminal, console bytes as written,
//                any environment or command prefix (game_process.h)
//   XClient      find a window, read its pixels, send input (x_client.h)
//   Frame        pixels, colour counts and bounds (frame.h); savePng (png_file.h)
//   waitUntil    polling with a timeout instead of sleeping (wait_until.h)
//   cpuTime      what a process has cost so far, runQueueSeconds how long
//                it waited for a core (process_usage.h)
// Everything started is ended by its own pid when its owner goes, also when
// a test fails.

#include "child_process.h"
#include "frame.h"
#include "game_process.h"
#include "game_session.h"
#include "png_file.h"
#include "process_usage.h"
#include "wait_until.h"
#include "x_client.h"
#include "xvfb.h"
