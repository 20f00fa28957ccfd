#pragma once

#include <cstdint>
#include <string>

#include "platform/screen_rect.h"

// What a system supplies, to the front end and to the platform code that
// every system shares. Each system's folder under src/platform/ has its
// own; the tests supply stand-ins. What the game core itself needs is in
// game/platform.h.

// Start-up: called first, before the toolkit opens anything, with the
// command line as the program got it; a desktop system answers the game's
// own options there and refuses one it does not know.
void prepareSystem(int argc, char **argv);

// The window. placeWindow gives where the window opens and how large its
// drawing area is, for the place of its outer top left corner and the size
// the game wants: a desktop keeps the whole window inside the screen's free
// area, and may scale the size to the screen's pixel density. It is asked
// before the toolkit starts, with the arguments the toolkit will get, so it
// looks at the screen the toolkit is to open; a system that cannot open a
// window there says why and ends the game.
ScreenRect placeWindow(int argc, char **argv, const ScreenRect &wanted);
// Once the window exists and its graphics context is current: tells the
// desktop whose window it is, and settles what the desktop left open before
// the window was shown: its place, and, where the game has no terminal to
// show its console, the score window beside it.
void introduceWindow();

// The loop. The front end hands over its callbacks once, at start-up: the
// system calls `idle` while the game asks for idle calls (installIdle) and,
// where it draws frames itself rather than the toolkit, `display` for each
// frame the game asks for (requestFrame).
void setLoopCallbacks(void (*idle)(), void (*display)());

// Pointer motion with no button held reaches `moved` in window pixels, at
// the pointer's current position.
void followPointer(void (*moved)(int x, int y));

// Keys reach `pressed` as the toolkit's keyboard callback gives them: the
// character and the pointer's position. A system may have other ways to
// press them, such as a key on the screen.
void followKeys(void (*pressed)(unsigned char key, int x, int y));

// Any millisecond count; seeds the brick colours.
std::uint32_t tickCount();

// Console. writeConsole shows `text` at once, all of it in one piece; it is
// never empty (consolePrint formats for it). consoleClear empties the
// console where it can.
void writeConsole(const std::string &text);
void consoleClear();

// Shapes. The game computes its vertices, and hits bricks with them, in
// double precision everywhere; each system hands them to its graphics
// library in the form that library draws. From beginShapes on, shapes are
// read from `vertices`, two doubles (x, y) a vertex; fillShape fills the
// first `count` of them as they are now, in the current colour.
void beginShapes(const double (*vertices)[2]);
void fillShape(int count);
void endShapes();

// Microseconds since the game began, from the system's monotonic clock;
// every clock of the game is read from it.
std::int64_t elapsedMicros();

// Desktop systems: sleeps for up to `micros`, and not at all or less while
// the window system has input for the game, so a key or a pointer move is
// served at once.
void waitForInput(std::int64_t micros);
