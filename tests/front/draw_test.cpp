/*
 * Checks the paddle and ball drawing by calling each function directly and inspecting the single
 * recorded draw: its colour, its vertices in order and the last library call. Positions go in as
 * field coordinates and come out as view coordinates, one less on each axis.
 */
#include "front/draw.h"

#include "front_fixture.h"
#include "game/dimensions.h"
#include "game/state.h"

namespace {

using Draw = FrontTest;

void expectColour(const DrawCall &draw, float red, float green, float blue) {
  EXPECT_EQ(draw.colour[0], red);
  EXPECT_EQ(draw.colour[1], green);
  EXPECT_EQ(draw.colour[2], blue);
  EXPECT_EQ(draw.colour[3], 1.0f);
}

TEST_F(Draw, PaddleLiesOnTheBottomEdgeAndRecordsItsEdges) {
  const float px = 0.85f;
  drawPaddle(px);

  ASSERT_EQ(graphics.draws.size(), 1u);
  const DrawCall &paddle = graphics.draws[0];
  EXPECT_EQ(paddle.mode, static_cast<GLenum>(GL_POLYGON));
  expectColour(paddle, 0.7f, 0.7f, 1.0f);
  // The float px is widened before the subtraction, so 0.85 puts the left edge near -0.15.
  const double left = px - 1.0, right = px - 1.0 + PADDLE_WIDTH;
  const Vertex expected[] = {{left, -1.0}, {left, -0.9}, {right, -0.9}, {right, -1.0}};
  ASSERT_EQ(paddle.vertices.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(paddle.vertices[i].x, expected[i].x);
    EXPECT_DOUBLE_EQ(paddle.vertices[i].y, expected[i].y);
  }
  // The recorded edges are in field coordinates, hence the 1.0 added back; exact equality ties
  // them to the vertices drawn.
  EXPECT_EQ(paddleLeft, paddle.vertices[0].x + 1.0);
  EXPECT_EQ(paddleRight, paddle.vertices[2].x + 1.0);
  EXPECT_DOUBLE_EQ(paddleRight - paddleLeft, PADDLE_WIDTH);
  EXPECT_EQ(graphics.calls.back(), "glDisableClientState");
}

// An octagon of radius BALL_RADIUS in view coordinates, diagonals at 0.7.
TEST_F(Draw, BallIsAnOctagonAroundItsCentre) {
  drawBall(1.5, 0.25);

  ASSERT_EQ(graphics.draws.size(), 1u);
  const DrawCall &ball = graphics.draws[0];
  expectColour(ball, 1.0f, 1.0f, 1.0f);
  const double r = BALL_RADIUS, d = 0.7 * BALL_RADIUS;
  // Offsets run counterclockwise from the top, and the loop compares by index, so a different
  // starting corner or direction fails too.
  const Vertex expected[] = {{0, r}, {-d, d}, {-r, 0}, {-d, -d}, {0, -r}, {d, -d}, {r, 0}, {d, d}};
  ASSERT_EQ(ball.vertices.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(ball.vertices[i].x, 0.5 + expected[i].x);
    EXPECT_DOUBLE_EQ(ball.vertices[i].y, -0.75 + expected[i].y);
  }
  EXPECT_EQ(graphics.calls.back(), "glDisableClientState");
}

}  // namespace
