#include "platform/desktop/score_window.h"

#include <GL/freeglut.h>

#include <cstdlib>

#include "platform/desktop/score_picture.h"
#include "platform/desktop/text_screen.h"

namespace {

const char TITLE[] = "Ziegbar Punkte";

TextScreen screen;
int scoreScale = 1;
// The toolkit's numbers of the two windows; none for the score window
// while it is not open. The toolkit ends the process when it is asked for
// a window that has gone.
int scoreWindow = 0;
int gameWindow = 0;

void redraw() {
  if (scoreWindow != 0) glutPostWindowRedisplay(scoreWindow);
}

// The toolkit makes the window current for its callbacks and the one
// before current again after them, so the game's own requests for frames
// still go to its window.
void onScoreDisplay() {
  const ScorePicture picture = drawScore(screen, scoreScale);
  const float ground = SCORE_GROUND / 255.0F;
  glClearColor(ground, ground, ground, 1.0F);
  glClear(GL_COLOR_BUFFER_BIT);
  // The picture's top at the window's top, also where the desktop made the
  // window another size; the bottom left corner with the default matrices,
  // moved up by a bitmap of no pixels, which may leave the window.
  glRasterPos2f(-1.0F, -1.0F);
  glBitmap(0, 0, 0.0F, 0.0F, 0.0F, static_cast<float>(glutGet(GLUT_WINDOW_HEIGHT) - picture.height), nullptr);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glDrawPixels(picture.width, picture.height, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.data());
  glutSwapBuffers();
}

void onScoreClosed() { scoreWindow = 0; }

// Without a score window the toolkit ends the game itself.
void onGameClosed() {
  scoreWindow = 0;
  std::exit(EXIT_SUCCESS);
}

}  // namespace

int scoreWindowWidth(int scale) { return scorePictureWidth(scale); }

int scoreWindowHeight(int scale) { return scorePictureHeight(scale); }

void openScoreWindow(const ScreenRect &place, int scale, void (*introduce)()) {
  scoreScale = scale;
  gameWindow = glutGetWindow();
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
  glutCloseFunc(onGameClosed);

  glutInitWindowPosition(place.x, place.y);
  glutInitWindowSize(place.width, place.height);
  scoreWindow = glutCreateWindow(TITLE);
  glutDisplayFunc(onScoreDisplay);
  glutCloseFunc(onScoreClosed);
  introduce();
  glutSetWindow(gameWindow);
}

void showOnScoreWindow(const std::string &text) {
  screen.write(text);
  redraw();
}

void clearScoreWindow() {
  screen.clear();
  redraw();
}
