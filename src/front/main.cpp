#include <GL/freeglut.h>

#include <cstdlib>

#include "front/callbacks.h"
#include "front/console.h"
#include "front/frame_costs.h"
#include "game/dimensions.h"
#include "game/platform.h"
#include "game/state.h"

int main(int argc, char **argv) {
  keepFramesCheap();
  lastClock = clockMillis();

  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
  glutInitWindowSize(windowWidth, windowHeight);
  glutInitWindowPosition(WINDOW_X, WINDOW_Y);
  glutCreateWindow("Ziegbar");

  glutDisplayFunc(onDisplay);
  glutKeyboardFunc(onKey);
  glutPassiveMotionFunc(onMouseMove);

  consolePrint("\n");
  consolePrint("  Viel Spass mit Ziegbar \n");
  consolePrint("\n");
  consolePrint("  Zum Starten LEERTASTE druecken");
  // The toolkit ends the process when the window is closed.
  std::atexit(consoleEndLine);

  removeIdle();

  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

  glutMainLoop();
  return 0;
}
