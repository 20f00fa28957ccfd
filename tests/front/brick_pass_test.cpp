#include "front/brick_pass.h"

#include <cmath>
#include <set>
#include <string>

#include "console_messages.h"
#include "front/callbacks.h"
#include "front_fixture.h"
#include "game/bricks.h"
#include "game/dimensions.h"
#include "game/platform.h"
#include "game/start.h"
#include "game/state.h"
#include "nearest.h"

namespace {

const double R = BALL_RADIUS;
const Brick STANDING{1, 0.5f, 0.25f, 0.75f, 1.0f};
const Brick KNOCKED_OUT{0, 0.5f, 0.25f, 0.75f, 1.0f};

class BrickPass : public FrontTest {
 protected:
  // A grid of empty cells, all `rows` in play, the ball far below them.
  void emptyGrid(int rows) {
    std::fill(std::begin(bricks), std::end(bricks), KNOCKED_OUT);
    rowCount = rows;
    ballX = 1.0;
    ballY = -1.0;
  }
};

// The ball's centre in field units for a given view position.
double fieldX(double viewX) {
  return nearestWhere(viewX + 1.0, [=](double x) { return x - 1.0 == viewX; });
}

double fieldYWithTopAt(double viewY) {
  return nearestWhere(viewY + 1.0 - R, [=](double y) { return (y - 1.0) + R == viewY; });
}

bool isHundredth(float component) {
  const double k = std::round(component * 100.0);
  return k >= 0 && k <= 99 && component == static_cast<float>(k * 0.01);
}

TEST_F(BrickPass, FillsMarkedCellsWithStandingBricksInRandomColours) {
  startGame();
  world.tick = 4711;
  brickPass(rowCount);

  ASSERT_EQ(graphics.draws.size(), START_ROWS * GRID_COLUMNS + 0u);
  std::set<float> reds;
  for (int i = 0; i < START_ROWS * GRID_COLUMNS; ++i) {
    SCOPED_TRACE(i);
    const Brick &cell = bricks[i];
    EXPECT_EQ(cell.alive, 1);
    EXPECT_EQ(cell.alpha, 1.0f);
    EXPECT_TRUE(isHundredth(cell.red) && isHundredth(cell.green) && isHundredth(cell.blue));
    const DrawCall &draw = graphics.draws[i];
    EXPECT_EQ(draw.colour[0], cell.red);
    EXPECT_EQ(draw.colour[1], cell.green);
    EXPECT_EQ(draw.colour[2], cell.blue);
    EXPECT_EQ(draw.colour[3], 1.0f);
    reds.insert(cell.red);
  }
  EXPECT_GT(reds.size(), 20u);                               // random, not one colour for all
  EXPECT_EQ(bricks[START_ROWS * GRID_COLUMNS].alpha, 0.0f);  // rows out of play untouched
}

// The generator is seeded afresh at every pass: the colours of a refill
// depend only on the tick count at that moment.
TEST_F(BrickPass, ColoursFollowTheTickCount) {
  auto firstRowAt = [](std::uint32_t tick) {
    clearBricks();
    world.tick = tick;
    brickPass(1);
    return std::to_string(bricks[0].red) + std::to_string(bricks[0].green) + std::to_string(bricks[9].blue);
  };
  EXPECT_EQ(firstRowAt(1234), firstRowAt(1234));
  EXPECT_NE(firstRowAt(1234), firstRowAt(1235));
}

// A row refilled at tick 4711, in hundredths: the first numbers of the
// minimal standard generator from that seed (4711 × 48271 = 227404681, so
// 81 for the first brick's red), each modulo 100, drawn red, green, blue.
const int ROW_AT_TICK_4711[GRID_COLUMNS][3] = {{81, 34, 42}, {7, 31, 42},  {49, 30, 15}, {47, 94, 44},
                                               {43, 28, 7},  {59, 96, 45}, {66, 54, 39}, {6, 41, 85},
                                               {98, 45, 5},  {53, 41, 22}};

TEST_F(BrickPass, RowRefilledAtAKnownTickHasExactlyItsColours) {
  clearBricks();
  world.tick = 4711;
  brickPass(1);
  for (int j = 0; j < GRID_COLUMNS; ++j) {
    SCOPED_TRACE("column " + std::to_string(j));
    EXPECT_EQ(bricks[j].red, static_cast<float>(ROW_AT_TICK_4711[j][0] * 0.01));
    EXPECT_EQ(bricks[j].green, static_cast<float>(ROW_AT_TICK_4711[j][1] * 0.01));
    EXPECT_EQ(bricks[j].blue, static_cast<float>(ROW_AT_TICK_4711[j][2] * 0.01));
  }
}

TEST_F(BrickPass, MarkedCellIsFilledWhateverItsAliveValue) {
  for (int alive : {0, 1, 2, -1}) {
    SCOPED_TRACE(alive);
    resetGraphics();
    emptyGrid(1);
    bricks[3] = Brick{alive, 0.1f, 0.2f, 0.3f, 0.0f};
    brickPass(1);
    EXPECT_EQ(bricks[3].alive, 1);
    EXPECT_EQ(bricks[3].alpha, 1.0f);
    EXPECT_EQ(graphics.draws.size(), 1u);
  }
}

TEST_F(BrickPass, KnockedOutCellStaysEmptyAfterMovingDown) {
  emptyGrid(2);
  bricks[0] = STANDING;
  bricks[1] = KNOCKED_OUT;  // not marked: no fresh brick for it
  pushRow();
  rowCount = 3;
  brickPass(rowCount);

  EXPECT_EQ(cellAt(1, 1).alive, 0);  // the gap, one row down
  EXPECT_EQ(cellAt(1, 0).alive, 1);
  EXPECT_EQ(graphics.draws.size(), GRID_COLUMNS + 1u);  // the fresh top row and one old brick
}

// Only alive == 1 is a brick: any other value is an empty cell, not drawn
// and not hit, even with the ball right inside it.
TEST_F(BrickPass, OnlyAliveOneStands) {
  for (int alive : {0, 2, -1}) {
    SCOPED_TRACE(alive);
    resetGraphics();
    emptyGrid(1);
    bricks[0] = Brick{alive, 0.5f, 0.5f, 0.5f, 1.0f};
    ballX = 0.1;
    ballY = 1.95;
    brickPass(1);
    EXPECT_TRUE(graphics.draws.empty());
    EXPECT_EQ(score, 0);
    EXPECT_EQ(bricks[0].alive, alive);
  }
}

TEST_F(BrickPass, OnlyTheRowsAskedForAreWalked) {
  for (int rows : {-1, 0}) {
    SCOPED_TRACE(rows);
    clearBricks();
    brickPass(rows);
    EXPECT_TRUE(graphics.draws.empty());
    EXPECT_EQ(bricks[0].alpha, 0.0f);
  }
}

// Cell (i, j) spans view x from j * 0.2 - 1 and view y down from 1 - i * 0.1.
TEST_F(BrickPass, OutlinesMatchTheGrid) {
  emptyGrid(20);
  cellAt(0, 0) = STANDING;
  cellAt(19, 9) = STANDING;
  brickPass(rowCount);

  ASSERT_EQ(graphics.draws.size(), 2u);
  const Vertex topLeft[] = {{-1.0, 1.0}, {-1.0, 0.9}, {-0.8, 0.9}, {-0.8, 1.0}};
  const Vertex bottomRight[] = {{0.8, -0.9}, {0.8, -1.0}, {1.0, -1.0}, {1.0, -0.9}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_DOUBLE_EQ(graphics.draws[0].vertices[k].x, topLeft[k].x);
    EXPECT_DOUBLE_EQ(graphics.draws[0].vertices[k].y, topLeft[k].y);
    EXPECT_NEAR(graphics.draws[1].vertices[k].x, bottomRight[k].x, 1e-12);
    EXPECT_NEAR(graphics.draws[1].vertices[k].y, bottomRight[k].y, 1e-12);
    EXPECT_EQ(graphics.draws[0].mode, static_cast<GLenum>(GL_POLYGON));
  }
}

struct HitCase {
  const char *name;
  double x, y;  // ball centre, field units
  double dx, dy;
  int expectScore;
  double expectDX, expectDY;
  int expectAlive;
};

// A lone brick at row 1, column 1: view x -0.8 to -0.6, y 0.8 to 0.9, that
// is field x 0.2 to 0.4 and y 1.8 to 1.9.
const double UP = BALL_STEP, DOWN = -BALL_STEP, RIGHT = BALL_STEP, LEFT = -BALL_STEP;
const double ON_LEFT_EDGE = fieldX(-0.8);
const double TOP_ON_BOTTOM_EDGE = fieldYWithTopAt(0.8);

// clang-format off
const HitCase HITS[] = {
    // name                                     x             y                   dx     dy   -> score dx     dy    alive
    {"top point on the bottom edge, centre on the left edge",
                                                ON_LEFT_EDGE, TOP_ON_BOTTOM_EDGE, LEFT,  UP,     1,  LEFT,  DOWN, 0},
    {"just below the brick, moving up",         0.3,          1.75,               LEFT,  UP,     0,  LEFT,  UP,   1},
    {"bottom point inside, moving down",        0.21,         1.91,               LEFT,  DOWN,   1,  LEFT,  UP,   0},
    {"bottom point inside but moving up",       0.21,         1.91,               LEFT,  UP,     0,  LEFT,  UP,   1},
    {"top and right points inside",             0.25,         1.85,               RIGHT, UP,     2,  LEFT,  DOWN, 0},
    {"centre just below the top: side only",    0.25,         1.89,               RIGHT, UP,     1,  LEFT,  UP,   0},
    {"only the left point inside",              0.41,         1.85,               LEFT,  DOWN,   1,  RIGHT, DOWN, 0},
    {"right point inside but moving left",      0.19,         1.85,               LEFT,  UP,     0,  LEFT,  UP,   1},
};
// clang-format on

TEST_F(BrickPass, HitTestsTheBallsLeadingPoints) {
  for (const HitCase &c : HITS) {
    SCOPED_TRACE(c.name);
    resetWorld();
    resetGraphics();
    emptyGrid(2);
    cellAt(1, 1) = STANDING;
    ballX = c.x;
    ballY = c.y;
    ballDX = c.dx;
    ballDY = c.dy;

    brickPass(rowCount);

    EXPECT_EQ(score, c.expectScore);
    EXPECT_EQ(ballDX, c.expectDX);
    EXPECT_EQ(ballDY, c.expectDY);
    EXPECT_EQ(cellAt(1, 1).alive, c.expectAlive);
    EXPECT_EQ(graphics.draws.size(), 1u);  // a brick hit now is still seen in this frame
  }
}

TEST_F(BrickPass, ScoreLinesAppearOnAnEmptiedConsole) {
  emptyGrid(2);
  cellAt(1, 1) = STANDING;
  const std::string before = gameOverReport(41);
  consolePrint("%s", before.c_str());
  score = 41;
  ballX = 0.25;
  ballY = 1.85;

  brickPass(rowCount);  // both points inside: two points at once

  EXPECT_EQ(world.transcript, before + CLEAR_MARK + scoreLine(42) + CLEAR_MARK + scoreLine(43));
  EXPECT_EQ(world.screen, scoreLine(43));
}

// Columns 0 and 1 of row 0 share the edge at view x -0.8 exactly. The brick
// met first turns the ball, and the other is then tested with its far side.
TEST_F(BrickPass, FirstBrickInTheWalkShieldsItsNeighbour) {
  emptyGrid(1);
  cellAt(0, 0) = STANDING;
  cellAt(0, 1) = STANDING;
  ballX = nearestWhere(0.2 - R, [](double x) { return (x - 1.0) + R == -0.8; });
  ballY = 1.995;  // top point above the row: only the side test can hit
  ballDX = RIGHT;
  ballDY = UP;

  brickPass(rowCount);

  EXPECT_EQ(cellAt(0, 0).alive, 0);
  EXPECT_EQ(cellAt(0, 1).alive, 1);
  EXPECT_EQ(score, 1);
  EXPECT_EQ(ballDX, LEFT);
}

// After a loss the ball rests just below the window, where only the rows
// below the paddle reach; a frame drawn then can still knock one out.
TEST_F(BrickPass, FrameAfterGameOverCanStillScore) {
  emptyGrid(21);
  cellAt(20, 5) = STANDING;  // field y -0.1 to 0.0
  ballX = 1.19;              // its right point beyond the brick: one hit, from below
  ballY = -0.005;
  ballDY = DOWN;
  score = 3;
  consolePrint("%s", gameOverReport(score).c_str());

  onDisplay();

  EXPECT_EQ(cellAt(20, 5).alive, 0);
  EXPECT_EQ(world.screen, scoreLine(4));
  EXPECT_EQ(ballDY, UP);
}

}  // namespace
