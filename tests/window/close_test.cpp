// Closing the window is how a player ends the game; closing the terminal
// it was started from is not: the game plays on without its console.

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include "console_lines.h"
#include "game_view.h"
#include "harness.h"
#include "window_properties.h"

namespace {

TEST(Closing, TheWindowEndsTheGameWithStatusZero) {
  GameSession session;
  ASSERT_TRUE(session.game().waitForShown(GREETING));
  session.tapKey(XK_space);
  ASSERT_TRUE(session.waitForFrame([](const Frame &f) { return brickRows(f) > 0; }).width > 0);
  ASSERT_TRUE(session.client().offersClose(session.window()));
  session.client().requestClose(session.window());
  const auto status = session.game().waitForExit();
  ASSERT_TRUE(status.has_value()) << "the game is still running";
  EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
}

// Space starts a game that still plays: bricks come into its window.
bool startsOnSpace(XClient &client, const WindowPlace &window) {
  client.focus(window);
  client.tapKey(XK_space);
  return waitUntil([&] { return brickRows(client.capture(window)) > 0; });
}

// The game's terminal hung up as a closed terminal window hangs it up.
TEST(TerminalClosed, HungUpTheGamePlaysOnUntilItsWindowCloses) {
  GameSession session;
  ASSERT_TRUE(session.game().waitForShown(GREETING));
  session.game().hangUp();

  EXPECT_TRUE(startsOnSpace(session.client(), session.window())) << "no game after the hang-up";
  session.client().requestClose(session.window());
  const auto status = session.game().waitForExit();
  ASSERT_TRUE(status.has_value()) << "the game is still running";
  EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
}

const char TERMINAL_TITLE[] = "Ziegbar-Konsole";

enum class Closed { Killed, WindowClosed };

struct TerminalCase {
  const char *name;
  std::vector<std::string> shell;  // between xterm and the game; none: xterm runs it itself
  Closed closed;
};

void PrintTo(const TerminalCase &c, std::ostream *out) { *out << c.name; }

// A shell runs the game as its child ("; true"), not in its own place.
const std::vector<std::string> SHELL = {"sh", "-c", "\"$0\"; true"};
// An interactive shell with job control puts it in a process group of its
// own, the terminal's foreground, and passes a hang-up on to its jobs.
const std::vector<std::string> JOB_SHELL = {"bash", "--norc", "--noprofile", "-i", "-c", "\"$0\"; true"};

const TerminalCase TERMINALS[] = {
    {"XtermRunsItKilled", {}, Closed::Killed},
    {"XtermRunsItWindowClosed", {}, Closed::WindowClosed},
    {"ShellInXtermKilled", SHELL, Closed::Killed},
    {"ShellInXtermWindowClosed", SHELL, Closed::WindowClosed},
    {"JobShellInXtermKilled", JOB_SHELL, Closed::Killed},
    {"JobShellInXtermWindowClosed", JOB_SHELL, Closed::WindowClosed},
};

// The game outlives the terminal that started it; as this test's child, it
// can be reaped and its status read.
class AdoptedOrphans {
 public:
  AdoptedOrphans() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~AdoptedOrphans() {
    if (game_ > 0) endChild(game_);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
  }
  AdoptedOrphans(const AdoptedOrphans &) = delete;
  AdoptedOrphans &operator=(const AdoptedOrphans &) = delete;

  void adopt(pid_t game) { game_ = game; }
  std::optional<ExitStatus> waitForExit() {
    auto status = reapChild(game_, PATIENCE);
    if (status) game_ = -1;
    return status;
  }

 private:
  pid_t game_ = -1;
};

class TerminalClosedUnderIt : public testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalClosedUnderIt, TheGamePlaysOnUntilItsWindowCloses) {
  const TerminalCase &c = GetParam();
  AdoptedOrphans orphans;
  Xvfb server;
  XClient client(server.display());
  GameOptions options;
  options.display = server.display();
  options.binary = builtGame();
  options.prefix = {"xterm", "-title", TERMINAL_TITLE, "-e"};
  options.prefix.insert(options.prefix.end(), c.shell.begin(), c.shell.end());
  GameProcess terminal(options);
  const WindowPlace window = client.waitForWindow(WINDOW_TITLE);
  // The game names its process once the toolkit has shown the window.
  std::vector<unsigned long> pid;
  ASSERT_TRUE(waitUntil([&] {
    return (pid = cardinalProperty(client.display(), window.id, "_NET_WM_PID")).size() == 1;
  })) << "the game's window names no process";
  orphans.adopt(static_cast<pid_t>(pid[0]));

  if (c.closed == Closed::Killed) {
    terminal.stop();
  } else {
    const WindowPlace xterm = client.waitForWindow(TERMINAL_TITLE);
    client.requestClose(xterm);
    ASSERT_TRUE(terminal.waitForExit()) << "the terminal did not close";
  }

  EXPECT_TRUE(startsOnSpace(client, window)) << "no game after its terminal closed";
  client.requestClose(window);
  const auto status = orphans.waitForExit();
  ASSERT_TRUE(status.has_value()) << "the game is still running";
  EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalClosedUnderIt, testing::ValuesIn(TERMINALS),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
