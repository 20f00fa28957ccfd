#pragma once

// Draws the paddle with its left edge at px and records the edges the ball
// will meet.
void drawPaddle(float px);

// Draws the ball centred at (x, y).
void drawBall(double x, double y);
