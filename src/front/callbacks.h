#pragma once

// What the toolkit calls back, all on the one thread of its event loop.
void onDisplay();
void onIdle();
void onKey(unsigned char key, int x, int y);
void onMouseMove(int x, int y);
