// How the game paces itself: runs the real game on its own X server through
// a scripted game and prints what it cost and how it kept time.
//
//   pace_bench [game binary] [seconds of play] [menu]
//
// With "menu" the game starts as from a menu entry, with no terminal on any
// stream, and so with its score window beside it.
//
// The game inherits the environment, so a setting such as LP_NUM_THREADS
// can be tried on it from the command line.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "console_messages.h"
#include "damage_watch.h"
#include "game_view.h"
#include "harness.h"
#include "process_usage.h"
#include "scripted_play.h"

namespace {

const std::chrono::seconds DEFAULT_PLAY{20};
// Long enough that the clock ticks of /proc (10 ms) stay below 1 % of a core.
const std::chrono::milliseconds IDLE_WATCH{5000};
// Start-up and the first frames settle before the waiting phase is measured.
const std::chrono::milliseconds SETTLE{1000};
const std::chrono::seconds LOSS_PATIENCE{30};

std::string cpuModel() {
  std::ifstream file("/proc/cpuinfo");
  std::string line;
  while (std::getline(file, line))
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  return "unknown CPU";
}

double percentOfCore(double cpuSeconds, double wallSeconds) { return 100.0 * cpuSeconds / wallSeconds; }

// CPU of the game over `length` of waiting, as a share of one core.
double idleShare(GameSession &session, DamageWatch &damage, std::chrono::milliseconds length, long &frames) {
  const pid_t pid = session.game().gamePid();
  const CpuTime before = cpuTime(pid);
  const auto start = std::chrono::steady_clock::now();
  frames = watchIdle(session, damage, length);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const CpuTime after = cpuTime(pid);
  return percentOfCore(after.total() - before.total(), wall);
}

double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

}  // namespace

int main(int argc, char **argv) {
  try {
    GameOptions options;
    options.binary = argc > 1 ? argv[1] : builtGame();
    const std::chrono::seconds play = argc > 2 ? std::chrono::seconds(std::stoi(argv[2])) : DEFAULT_PLAY;
    const bool menu = argc > 3 && std::string(argv[3]) == "menu";
    if (menu) {
      options.input = Stream::Closed;
      options.output = Stream::Pipe;
      options.stderrOnConsole = false;
    }

    std::printf("game      %s%s\n", options.binary.c_str(),
                menu ? ", as from a menu entry: no terminal, the score window beside it" : "");
    std::printf("machine   %ld cores, %s\n", sysconf(_SC_NPROCESSORS_ONLN), cpuModel().c_str());
    std::fflush(stdout);

    const auto launched = std::chrono::steady_clock::now();
    GameSession session(options);
    session.waitForFrame([](const Frame &f) { return paddleBounds(f).has_value(); });
    const double firstFrame =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched).count();
    if (!session.game().waitForShown(GREETING)) throw std::runtime_error("the greeting did not come");
    const pid_t pid = session.game().gamePid();
    DamageWatch damage(session.client().display(), session.window().id);
    watchIdle(session, damage, SETTLE);

    long waitingFrames = 0;
    const double waiting = idleShare(session, damage, IDLE_WATCH, waitingFrames);

    const CpuTime before = cpuTime(pid);
    const PlayFigures figures = playScripted(session, damage, play);
    const CpuTime after = cpuTime(pid);
    const double user = after.user - before.user, system = after.system - before.system;
    const double played = after.total() - before.total();

    const std::size_t playedTo = session.game().shown().size();
    const bool lost = loseBall(session, damage, playedTo, LOSS_PATIENCE);
    watchIdle(session, damage, SETTLE);
    long overFrames = 0;
    const double over = idleShare(session, damage, IDLE_WATCH, overFrames);

    std::printf("start     first frame %.0f ms after the X server and the game were started\n", firstFrame);
    std::printf("waiting   CPU %.1f %% of a core, %ld frames in %.0f s\n", waiting, waitingFrames,
                IDLE_WATCH.count() / 1000.0);
    std::printf("playing   %.0f s, brick rows %d to %d\n", figures.seconds, figures.fewestRows,
                figures.mostRows);
    std::printf("          steps %.1f a second, frames %.1f a second\n", figures.stepsPerSecond,
                figures.frames / figures.seconds);
    std::printf("          CPU %.1f %% of a core (user %.1f %%, system %.1f %%), %.2f ms of CPU a frame\n",
                percentOfCore(played, figures.seconds), percentOfCore(user, figures.seconds),
                percentOfCore(system, figures.seconds),
                figures.frames > 0 ? 1000.0 * played / figures.frames : 0.0);
    const std::vector<double> &pushes = figures.rowPushes;
    if (pushes.size() >= 2)
      std::printf("          a new row every %.2f s (%zu rows pushed)\n",
                  (pushes.back() - pushes.front()) / static_cast<double>(pushes.size() - 1), pushes.size());
    else
      std::printf("          %zu rows pushed: too few for their pace\n", pushes.size());
    const auto slowest = std::max_element(figures.latencies.begin(), figures.latencies.end());
    std::printf("          input latency median %.1f ms, max %.1f ms (%zu moves seen, %d missed)\n",
                median(figures.latencies), slowest != figures.latencies.end() ? *slowest : 0.0,
                figures.latencies.size(), figures.missedMoves);
    if (lost)
      std::printf("over      CPU %.1f %% of a core, %ld frames in %.0f s\n", over, overFrames,
                  IDLE_WATCH.count() / 1000.0);
    else
      std::printf("over      the ball was not lost within %lld s\n",
                  static_cast<long long>(LOSS_PATIENCE.count()));
    std::printf("memory    peak %.1f MiB resident (VmHWM)\n", peakMemoryKib(pid) / 1024.0);
    return 0;
  } catch (const std::exception &error) {
    std::fprintf(stderr, "pace_bench: %s\n", error.what());
    return 1;
  }
}
