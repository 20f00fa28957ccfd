// Keys: the toolkit's keyboard, and the page's key that stands in for the
// space bar where there is no keyboard, on a phone or a tablet. The space
// bar on the focused key does not click it as well: the toolkit takes the
// key press before the key sees it. A finger presses the key as it lands,
// also while another one steers on the field, when the browser makes no
// click of it; the click it would make of a lone finger is not made.

#include <GL/glut.h>
#include <emscripten/html5.h>

#include "platform/system.h"

namespace {

const char ON_SCREEN_KEY[] = "#key";
constexpr unsigned char SPACE = ' ';

void (*keyPressed)(unsigned char key, int x, int y) = nullptr;

EM_BOOL onKeyClicked(int, const EmscriptenMouseEvent *, void *) {
  keyPressed(SPACE, 0, 0);
  return EM_TRUE;
}

EM_BOOL onKeyTouched(int, const EmscriptenTouchEvent *, void *) {
  keyPressed(SPACE, 0, 0);
  return EM_TRUE;  // no click after it
}

}  // namespace

void followKeys(void (*pressed)(unsigned char key, int x, int y)) {
  keyPressed = pressed;
  glutKeyboardFunc(pressed);
  emscripten_set_click_callback(ON_SCREEN_KEY, nullptr, EM_FALSE, onKeyClicked);
  emscripten_set_touchstart_callback(ON_SCREEN_KEY, nullptr, EM_FALSE, onKeyTouched);
}
