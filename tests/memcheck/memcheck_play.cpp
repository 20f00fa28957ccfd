// The real game under valgrind's memcheck on a private X server, through a
// short scripted game: pointer moves, a start, a restart and a lost ball.
// Usage: memcheck_play <suppressions> <log>; exits 0 when memcheck found no
// error outside what the suppressions name.

#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "console_messages.h"
#include "harness.h"

namespace {

// Everything runs many times slower under memcheck.
constexpr std::chrono::seconds SLOW{180};

bool waitFor(GameSession &session, const std::string &text, std::size_t from) {
  if (session.game().waitForConsole(text, SLOW, from)) return true;
  std::fprintf(stderr, "memcheck_play: \"%s\" did not come; the console so far:\n%s\n", text.c_str(),
               session.game().console().c_str());
  return false;
}

void pause(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }

// Plays the script; false if the game did not answer as it should.
bool play(GameSession &session) {
  if (!waitFor(session, GREETING, 0)) return false;
  for (int x : {100, 400, 700, 400}) {
    session.movePointer(x, 300);
    pause(std::chrono::milliseconds(200));
  }

  session.tapKey(XK_space);
  if (!waitFor(session, SCORE_AFTER, 0)) return false;

  // A restart, then the paddle far off to the left, where the ball is lost
  // sooner or later.
  const std::size_t restart = session.game().console().size();
  session.tapKey(XK_space);
  session.movePointer(0, 300);
  if (!waitFor(session, REPORT_BEFORE, restart)) return false;
  session.movePointer(300, 300);
  pause(std::chrono::milliseconds(500));
  return true;
}

std::string readFile(const std::string &path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: memcheck_play <suppressions> <log>\n");
    return 2;
  }
  const std::string suppressions = argv[1];
  const std::string log = argv[2];

  GameOptions options;
  options.prefix = {"valgrind",         "--tool=memcheck",        "--track-origins=yes",
                    "--num-callers=40", "--gen-suppressions=all", "--suppressions=" + suppressions,
                    "--log-file=" + log};
  options.stderrOnConsole = false;

  bool played = false;
  try {
    GameSession session(options, SLOW);
    played = play(session);
    session.game().stop();
  } catch (const std::exception &error) {
    std::fprintf(stderr, "memcheck_play: %s\n", error.what());
  }

  const std::string report = readFile(log);
  const bool clean = report.find("ERROR SUMMARY: 0 errors from 0 contexts") != std::string::npos;
  if (!clean) std::fprintf(stderr, "%s\n", report.c_str());
  std::printf("memcheck: %s, %s (log: %s)\n",
              played ? "scripted game played" : "scripted game did not finish",
              clean ? "no errors" : "errors found", log.c_str());
  return played && clean ? 0 : 1;
}
