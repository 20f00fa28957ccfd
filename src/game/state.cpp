#include "game/state.h"

#include "game/dimensions.h"

double ballX = 1.0;
double ballY = 1.0;
double ballDX = BALL_STEP;
double ballDY = BALL_STEP;

float paddleX = 0.0f;
double paddleLeft = 0.0;
double paddleRight = 0.0;

int rowCount = -1;
int score = 0;

int windowWidth = WINDOW_WIDTH;
int windowHeight = WINDOW_HEIGHT;

std::int64_t lastClock = 0;
std::time_t rowStamp = 0;
