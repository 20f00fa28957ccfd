// Tells the desktop whose window it is. On Windows the exe itself says so:
// its resources (ziegbar.rc.in) hold the icon, which freeglut's window
// class takes under the name GLUT_ICON, and the name and version Explorer
// shows; the window has nothing to add.

#include "platform/system.h"

void introduceWindow() {}
