// Random play through the callbacks for a million ball steps and more, with
// every rule that must always hold checked after each step and each frame.
// ZIEGBAR_SOAK_SEED=<number> replays a run.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>

#include "console_reader.h"
#include "fake_gl.h"
#include "fake_platform.h"
#include "front/callbacks.h"
#include "front/window.h"
#include "game/bricks.h"
#include "game/dimensions.h"
#include "game/state.h"

namespace {

constexpr long STEPS = 1000000;
constexpr long STEPS_PER_GAME = 30000;  // a steering player may never lose
constexpr std::int64_t CLOCK_WRAP = std::int64_t{1} << 31;

using Grid = std::array<Brick, GRID_ROWS * GRID_COLUMNS>;

Grid snapshot() {
  Grid grid;
  std::copy(std::begin(bricks), std::end(bricks), grid.begin());
  return grid;
}

// rowCount can be -1, which counts as no rows here.
int firstCellOutOfPlay() { return std::max(rowCount, 0) * GRID_COLUMNS; }

bool sameCellsOutOfPlay(const Grid &before) {
  // rowCount is read after the call under test, so a row that came into play during it is left out
  // of the comparison. It must have been checked to lie within the grid before this index is used.
  const int first = firstCellOutOfPlay();
  return std::memcmp(&before[first], &bricks[first], (before.size() - first) * sizeof(Brick)) == 0;
}

// (integer modulo 100) x 0.01, stored in single precision
bool isComponent(float value) {
  // Rounds to the nearest hundredth and rebuilds the float from it, so the comparison can be
  // exact: 0.29f times 100 is about 28.999999, k becomes 29, and 29 * 0.01 stored as a float is
  // 0.29f again.
  const long k = std::lround(value * 100.0);
  return k >= 0 && k < 100 && value == static_cast<float>(k * 0.01);
}

// After a frame every cell in play has had its brick, with a colour the
// refill can give.
bool cellsInPlayFilled() {
  for (int cell = 0; cell < firstCellOutOfPlay(); ++cell) {
    const Brick &brick = bricks[cell];
    if (brick.alpha != 1.0f || (brick.alive != 0 && brick.alive != 1)) return false;
    if (!isComponent(brick.red) || !isComponent(brick.green) || !isComponent(brick.blue)) return false;
  }
  return true;
}

// Counts how often the random play met each situation. The test demands several of them at the
// end, so that a run which never got there cannot pass.
struct Coverage {
  long steps = 0;
  long frames = 0;
  long stalls = 0;
  long games = 0;
  long restartsInPlay = 0;
  long framesAtWidthZero = 0;
  long pointerOutside = 0;
  long calendarSetBack = 0;
  long fullGrid = 0;  // idle calls with all rows in play
  long pointsWhileOver = 0;
};

// One generator makes every choice, so a seed replays the run; adding or moving a draw changes
// what the old seeds play. The first broken rule is kept in fault_, and the loops end on it.
class Soak {
 public:
  explicit Soak(std::uint64_t seed) : random_(seed) {}

  // Plays until enough steps have run; "" or the first rule broken.
  std::string run() {
    while (coverage.steps < STEPS && fault_.empty()) playRun();
    return fault_;
  }

  Coverage coverage;

 private:
  std::mt19937_64 random_;
  ConsoleReader console_;
  bool steering_ = false;
  int framesRequested_ = 0;  // the requests the last frame answered
  std::string fault_;

  long below(long n) { return std::uniform_int_distribution<long>(0, n - 1)(random_); }
  bool chance(long oneIn) { return below(oneIn) == 0; }

  void check(bool rule, const char *what) {
    if (!rule && fault_.empty())
      fault_ = std::string(what) + " (step " + std::to_string(coverage.steps) + ", frame " +
               std::to_string(coverage.frames) + ", rowCount " + std::to_string(rowCount) + ", score " +
               std::to_string(score) + ")";
  }

  void checkAlways() {
    check(rowCount >= -1 && rowCount <= GRID_ROWS, "rowCount left -1 to 50");
    check(std::fabs(ballDX) == BALL_STEP && std::fabs(ballDY) == BALL_STEP, "displacement not +-0.01");
    check(std::isfinite(paddleX), "paddle position not finite");
    // Reading the console first brings scoreLines up to date for the comparison with score.
    const std::string consoleFault = readConsole(console_, world.transcript);
    check(consoleFault.empty(), consoleFault.c_str());
    check(score == console_.scoreLines, "score differs from the score lines printed in this game");
  }

  // A run of the program: its clocks start anywhere, also just before the
  // millisecond reading passes 2^31, and it plays a few games.
  void playRun() {
    resetWorld();
    resetGraphics();
    graphics.recording = false;
    console_ = ConsoleReader{};

    // With the 0 to 999 ms added, the second start lies 1001 to 2000 ms before 2^31, and the third
    // from 500 ms before 2^32 to 499 ms after it.
    const std::int64_t clockStarts[] = {0, CLOCK_WRAP - 2000, 2 * CLOCK_WRAP - 500, std::int64_t{1} << 52};
    world.clock = clockStarts[below(std::size(clockStarts))] + below(1000);
    // Without this the first idle call could count as a step before the clock had moved.
    lastClock = world.clock;
    world.calendar = chance(2) ? 1700000000 + below(100000000) : below(30);

    waitAWhile();
    for (long games = 1 + below(6); games > 0 && fault_.empty(); --games) {
      pressSpace();
      frame();
      playGame();
      waitAWhile();
    }
  }

  // Waiting or over: the pointer moves and frames are drawn, no steps run.
  void waitAWhile() {
    for (long events = below(20); events > 0 && fault_.empty(); --events) {
      // The frame is where the game reads the new width, so the pointer position before it is
      // still chosen by the old one.
      if (chance(4)) changeWidth();
      onMouseMove(pointerAnywhere(), 300);
      frame();
    }
  }

  // Between two frames the toolkit may deliver a step and a pointer move;
  // their requests make one frame.
  void playGame() {
    ++coverage.games;
    steering_ = chance(2);
    // step counts idle calls; about one in twelve of them is a stall, so 30000 calls make some
    // 27500 steps.
    for (long step = 0; step < STEPS_PER_GAME && world.idleInstalled && fault_.empty(); ++step) {
      idle();
      if (steering_ && !chance(8)) onMouseMove(pointerUnderBall(), 300);
      // Stray moves and restarts are rarer for a steering player, so its games can last and add
      // many rows.
      if (chance(steering_ ? 2000 : 40)) onMouseMove(pointerAnywhere(), 300);
      if (chance(steering_ ? 20000 : 2000)) changeWidth();
      if (chance(400)) pressKey(static_cast<unsigned char>(below(256)));
      if (chance(steering_ ? 50000 : 3000)) pressSpace();
      if (steering_ && chance(20000)) steering_ = false;  // gives up
      if (world.frameRequests != framesRequested_) frame();
    }
  }

  void idle() {
    if (!fault_.empty()) return;
    // A stall leaves the clock where it was, and onIdle must then make no step. Otherwise the
    // clock mostly moves 1 to 16 ms, and about once in 200 times by up to 100000000 ms, nearly 28
    // hours.
    if (chance(12)) {
      ++coverage.stalls;
    } else {
      world.clock += chance(200) ? 1 + below(100000000) : 1 + below(16);
    }
    if (chance(50)) world.calendar += below(26);
    if (chance(3000)) {
      world.calendar -= 1 + below(1000000);
      ++coverage.calendarSetBack;
    }
    if (rowCount == GRID_ROWS) ++coverage.fullGrid;

    // Worked out before the call, since onIdle brings lastClock up to the new reading.
    const bool steps = world.clock != lastClock;
    const double x = ballX;
    const double y = ballY;
    const int gameOvers = console_.gameOvers;
    const int frames = world.frameRequests;
    const Grid before = snapshot();

    onIdle();

    if (steps) ++coverage.steps;
    checkAlways();
    if (!fault_.empty()) return;  // the cells out of play are not known
    check(lastClock == world.clock, "the last step's clock reading is not the clock's");
    check(steps == (ballX != x || ballY != y),
          "the ball moved without a new clock reading, or stood still with one");
    check(sameCellsOutOfPlay(before), "an idle call changed a cell out of play");
    const bool lost = steps && ballY < 0.0;
    // Idle calls are made only while the callback is installed, so a missing one here means that
    // this call ended the game.
    check(world.idleInstalled == !lost, "the game did not end exactly when the ball was lost");
    check(console_.gameOvers == gameOvers + (lost ? 1 : 0),
          "a game-over report without a lost ball, or none");
    check(!steps || world.frameRequests != frames, "a step without a frame request");
  }

  void frame() {
    if (!fault_.empty()) return;
    ++coverage.frames;
    world.tick = static_cast<std::uint32_t>(random_());
    if (graphics.windowWidth == 0) ++coverage.framesAtWidthZero;
    // Taken before onDisplay, so a request made during the frame still brings another.
    framesRequested_ = world.frameRequests;
    const Grid before = snapshot();
    const int points = score;

    onDisplay();

    if (!world.idleInstalled) coverage.pointsWhileOver += score - points;
    checkAlways();
    if (!fault_.empty()) return;
    check(sameCellsOutOfPlay(before), "a frame changed a cell out of play");
    check(cellsInPlayFilled(), "a cell in play without a brick of its own after a frame");
    check(windowWidth == graphics.windowWidth, "the frame did not read back the window width");
  }

  void changeWidth() {
    const int widths[] = {0, 0, 1, 2, 799, 800, 801, 1920, 1 + static_cast<int>(below(5000))};
    graphics.windowWidth = widths[below(std::size(widths))];
  }

  int pointerAnywhere() {
    const long width = std::max(windowWidth, 1);
    // For a width of 800 this gives -1000 to 1799: the window, and a width plus 200 pixels beyond
    // either edge.
    const int x = static_cast<int>(below(3 * width + 400) - width - 200);
    if (x < 0 || x >= windowWidth) ++coverage.pointerOutside;
    return x;
  }

  // Where the pointer puts the paddle's middle under the ball.
  int pointerUnderBall() const {
    // Undoes the mouse mapping, in which the paddle's left edge is pointer * MOUSE_SCALE /
    // windowWidth - MOUSE_OFFSET. A width of 0 gives pointer 0.
    const double left = ballX - PADDLE_WIDTH / 2 + MOUSE_OFFSET;
    return static_cast<int>(std::lround(left * windowWidth / MOUSE_SCALE));
  }

  void pressKey(unsigned char key) {
    // Asked before onKey, since a space installs the callback.
    if (key == ' ' && world.idleInstalled) ++coverage.restartsInPlay;
    onKey(key, 0, 0);
    // A new game starts at score 0, so the count goes back before checkAlways compares the two.
    if (key == ' ') console_.scoreLines = 0;
    check(world.idleInstalled || key != ' ', "space did not start a game");
    checkAlways();
  }

  void pressSpace() { pressKey(' '); }
};

std::uint64_t chosenSeed() {
  const char *given = std::getenv("ZIEGBAR_SOAK_SEED");
  // Text that does not begin with a number gives seed 0.
  return given != nullptr ? std::strtoull(given, nullptr, 10) : std::random_device{}();
}

TEST(Soak, RandomPlayKeepsEveryRule) {
  const std::uint64_t seed = chosenSeed();
  // Printed before the run, so the seed is known even if the run crashes.
  std::printf("soak seed %llu\n", static_cast<unsigned long long>(seed));
  Soak soak(seed);

  const std::string fault = soak.run();

  ASSERT_EQ(fault, "") << "replay with ZIEGBAR_SOAK_SEED=" << seed;
  const Coverage &seen = soak.coverage;
  std::printf(
      "%ld steps, %ld frames, %ld games, %ld restarts in play, %ld idle calls with 50 rows, %ld points while "
      "over\n",
      seen.steps, seen.frames, seen.games, seen.restartsInPlay, seen.fullGrid, seen.pointsWhileOver);
  // The run went where the faults hide.
  EXPECT_GE(seen.steps, STEPS);
  EXPECT_GT(seen.stalls, 0);
  EXPECT_GT(seen.restartsInPlay, 0);
  EXPECT_GT(seen.framesAtWidthZero, 0);
  EXPECT_GT(seen.pointerOutside, 0);
  EXPECT_GT(seen.calendarSetBack, 0);
  EXPECT_GT(seen.fullGrid, 0) << "seed " << seed;
}

}  // namespace
