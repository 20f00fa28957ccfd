#pragma once

// Moves the ball one step and applies the edge and paddle rules; ends the
// game when the ball is lost. Bricks are hit when the next frame is drawn.
void stepBall();
