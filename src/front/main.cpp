/*
 * Sets up system, window and callbacks, prints the greeting and hands control to the toolkit's
 * loop. The game then waits with no idle callback, so the ball stands still.
 */
#include <GL/glut.h>

#include "front/callbacks.h"
#include "front/window.h"
#include "game/platform.h"
#include "game/state.h"
#include "platform/system.h"

int main(int argc, char **argv) {
  prepareSystem(argc, argv);
  lastClock = clockMillis();
  // Before glutInit, which takes the toolkit's arguments out of argv.
  const ScreenRect window =
      placeWindow(argc, argv, ScreenRect{WINDOW_X, WINDOW_Y, windowWidth, windowHeight});
  // onMouseMove divides by this width, even before a first frame has measured it.
  windowWidth = window.width;
  windowHeight = window.height;

  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
  glutInitWindowSize(windowWidth, windowHeight);
  glutInitWindowPosition(window.x, window.y);
  glutCreateWindow("Ziegbar");
  introduceWindow();

  glutDisplayFunc(onDisplay);
  followKeys(onKey);
  followPointer(onMouseMove);
  setLoopCallbacks(onIdle, onDisplay);

  consolePrint("\n");
  consolePrint("  Viel Spass mit Ziegbar \n");
  consolePrint("\n");
  consolePrint("  Zum Starten LEERTASTE druecken");

  // Comes after setLoopCallbacks, which is handed onIdle, so that no idle callback is left in
  // place.
  removeIdle();

  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

  glutMainLoop();
  return 0;
}
