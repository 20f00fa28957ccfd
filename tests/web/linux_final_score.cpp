// The Linux build's side of the browser tests' comparison: plays the first
// game of a fresh run with the pointer parked at one place and prints its
// final score, how long it lasted and the wall it left, row by row from the
// top, a 1 for each brick standing.
//   linux_final_score POINTER_X   prints "SCORE SECONDS 1111111111/1111001111/..."

#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console_messages.h"
#include "game_view.h"
#include "harness.h"

namespace {

// Long enough for any first game with a parked paddle on a busy machine.
constexpr std::chrono::milliseconds GAME_PATIENCE{60000};

// The rows of the first game: the first push comes with its first step.
constexpr int ROWS = START_ROWS + 1;

}  // namespace

int main(int argc, char **argv) {
  char *end = nullptr;
  const long pointer = argc == 2 ? std::strtol(argv[1], &end, 10) : -1;
  if (argc != 2 || end == argv[1] || *end != '\0' || pointer < 0 || pointer >= WINDOW_WIDTH) {
    std::fprintf(stderr, "usage: linux_final_score POINTER_X (0 to %d)\n", WINDOW_WIDTH - 1);
    return 2;
  }
  const int x = static_cast<int>(pointer);
  GameSession session;
  if (!session.game().waitForConsole(GREETING)) return 1;
  session.movePointer(x, WINDOW_HEIGHT / 2);
  const long left = std::lround(paddleLeftFor(x));
  if (!paddleLeftAt(session.waitForFrame([&](const Frame &f) { return paddleLeftAt(f, left); }), left)) {
    std::fprintf(stderr, "the paddle did not come to pixel %ld\n", left);
    return 1;
  }

  const auto start = std::chrono::steady_clock::now();
  session.tapKey(XK_space);
  if (!session.game().waitForConsole(REPORT_AFTER, GAME_PATIENCE, GREETING.size())) {
    std::fprintf(stderr, "no game over within %lld s\n",
                 static_cast<long long>(GAME_PATIENCE.count() / 1000));
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const auto score = finalScore(session.game().console());
  if (!score) {
    std::fprintf(stderr, "no report in the console\n");
    return 1;
  }
  std::printf("%d %.2f %s\n", *score, seconds, wallOf(session.capture(), ROWS).c_str());
  return 0;
}
