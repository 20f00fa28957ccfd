// The Windows build's wait between ticks under Wine, as input_wait_tests
// check the Linux build's: tests/windows/input_wait_probe.cpp, built beside
// the game, calls it on a thread with a window and reports how long each
// wait took. A message in the queue ends a wait at once, also one the
// toolkit has already looked at and left there; without one a wait lasts
// its length, so the next tick has begun when it ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/ticks.h"

namespace {

// Far longer than a tick: a wait that ends at once is done long before
// half of it even on a busy machine, and one held up lasts all of it.
constexpr std::int64_t LONG_WAIT = 10000000;
// The tick, and a wait just over a millisecond, which a wait in whole
// milliseconds rounded down would cut to one.
const std::vector<std::int64_t> IDLE_WAITS = {TICK_MICROS, 1500};

std::map<std::string, std::int64_t> waitReport() {
  Xvfb server;
  WineRun wine(sharedPrefix(builtGame()));
  const auto probe = std::filesystem::path(builtGame()).parent_path() / "input_wait_probe.exe";
  std::vector<std::string> arguments = {std::to_string(LONG_WAIT)};
  std::transform(IDLE_WAITS.begin(), IDLE_WAITS.end(), std::back_inserter(arguments),
                 [](std::int64_t micros) { return std::to_string(micros); });
  std::istringstream lines(wine.output(probe.string(), arguments, server.display()));
  std::map<std::string, std::int64_t> report;
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) report[line.substr(0, equals)] = std::stoll(line.substr(equals + 1));
  }
  return report;
}

TEST(WindowsInputWait, EndsAtOnceOnAMessageAlsoOneAlreadyLookedAt) {
  const auto waited = waitReport();
  for (const char *wait : {"posted", "peeked"}) {
    ASSERT_TRUE(waited.count(wait)) << wait;
    EXPECT_LT(waited.at(wait), LONG_WAIT / 2) << wait << ": " << waited.at(wait) << " us";
  }
}

TEST(WindowsInputWait, WithoutInputLastsItsLength) {
  const auto waited = waitReport();
  for (const std::int64_t micros : IDLE_WAITS) {
    const std::string wait = "idle-" + std::to_string(micros);
    ASSERT_TRUE(waited.count(wait)) << wait;
    EXPECT_GE(waited.at(wait), micros) << wait << ": " << waited.at(wait) << " us";
  }
}

}  // namespace
