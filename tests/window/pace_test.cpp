// Between ticks the game sleeps until the next one or until input comes,
// rather than asking the clock over and over: while playing it takes a
// small share of one core (make bench gives the figure). The share is its
// CPU time over the wall time it is measured across, which a busy machine
// can only lower.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>

#include "console_lines.h"
#include "console_messages.h"
#include "game_view.h"
#include "harness.h"
#include "steering.h"

namespace {

// Long enough that the clock ticks of /proc (10 ms) are under 1 % of it.
constexpr std::chrono::seconds PLAYED{4};
// A game that spins between ticks takes a whole core.
constexpr double MOST_CORE_SHARE = 0.5;

TEST(Pace, PlayingTakesUnderHalfACore) {
  GameSession session;
  ASSERT_TRUE(session.game().waitForShown(GREETING));
  session.tapKey(XK_space);
  ASSERT_GT(brickRows(session.waitForFrame([](const Frame &f) { return brickRows(f) > 0; })), 0);

  const pid_t pid = session.game().gamePid();
  const CpuTime before = cpuTime(pid);
  const auto start = std::chrono::steady_clock::now();
  const auto played = [&] { return std::chrono::steady_clock::now() - start >= PLAYED; };
  ASSERT_TRUE(keepBallInPlay(session, played));
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = cpuTime(pid).total() - before.total();
  // Still playing: the game over report would mean a game that waited.
  EXPECT_EQ(session.game().shown().find(shownAs(REPORT_BEFORE)), std::string::npos);
  EXPECT_LT(cpu / wall, MOST_CORE_SHARE) << cpu << " s of CPU in " << wall << " s";
}

}  // namespace
