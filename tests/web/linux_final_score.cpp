// The Linux build's side of the browser tests' comparison: plays the first
// game of a fresh run with the pointer parked at one place and prints its
// final score, how long it lasted and the wall it left, row by row from the
// top, a 1 for each brick standing.
//   linux_final_score POINTER_X   prints "SCORE SECONDS 1111111111/1111001111/..."

#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "game_view.h"

namespace {

// Long enough for any first game with a parked paddle on a busy machine.
constexpr std::chrono::milliseconds GAME_PATIENCE{60000};

const std::string LAST_WORD = "druecken.";

// The paddle's first pixel for a pointer at `x`: its left edge lies at
// x * 1.72 / 800 - 0.01 field units, 400 pixels a unit, from 0 on.
int paddleLeftFor(int x) {
  const float left = static_cast<float>(x * 1.72 / WIDTH - 0.01);
  return left < 0 ? 0 : static_cast<int>(left * 400 + 0.5);
}

bool paddleNear(const Frame &frame, int left) {
  const auto paddle = paddleBounds(frame);
  return paddle && std::abs(paddle->x - left) <= 1;
}

// The rows of the first game: the first push comes with its first step.
constexpr int ROWS = 10;

std::string wallOf(const Frame &frame) {
  std::string wall;
  for (int row = 0; row < ROWS; ++row) {
    if (row > 0) wall += '/';
    for (int column = 0; column < COLUMNS; ++column) {
      const auto colour = cellColour(frame, row, column);
      wall += colour && *colour == BLACK ? '0' : '1';
    }
  }
  return wall;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: linux_final_score POINTER_X\n");
    return 2;
  }
  const int x = std::atoi(argv[1]);
  GameSession session;
  if (!session.game().waitForConsole(GREETING)) return 1;
  session.movePointer(x, HEIGHT / 2);
  const int left = paddleLeftFor(x);
  if (!paddleNear(session.waitForFrame([&](const Frame &f) { return paddleNear(f, left); }), left)) {
    std::fprintf(stderr, "the paddle did not come to pixel %d\n", left);
    return 1;
  }

  const auto start = std::chrono::steady_clock::now();
  session.tapKey(XK_space);
  if (!session.game().waitForConsole(LAST_WORD, GAME_PATIENCE, GREETING.size())) {
    std::fprintf(stderr, "no game over within %lld s\n",
                 static_cast<long long>(GAME_PATIENCE.count() / 1000));
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::smatch report;
  const std::string console = session.game().console();
  if (!std::regex_search(console, report, std::regex("GAME OVER \n \n(\\d+) PUNKTE ! \n"))) {
    std::fprintf(stderr, "no report in the console\n");
    return 1;
  }
  std::printf("%s %.2f %s\n", report[1].str().c_str(), seconds, wallOf(session.capture()).c_str());
  return 0;
}
