#pragma once

// Walks the top `rows` rows of the grid: gives marked cells fresh bricks,
// knocks out the bricks the ball touches, and draws the standing ones.
void brickPass(int rows);

// One point more, shown on an emptied console.
void scoreBrick();
