// The console when it is no terminal: a pipe, a file.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "console_lines.h"
#include "game_view.h"
#include "harness.h"
#include "steering.h"

namespace {

// Standard output on a pipe and no terminal at all, as when the game's
// output goes to a file or the game is started without a console: the
// messages as written, one score line after the other, no control bytes.
TEST(Console, OnAPipeGetsTheMessagesWithoutControlBytes) {
  GameOptions options;
  options.input = Stream::Closed;
  options.output = Stream::Pipe;
  options.stderrOnConsole = false;
  GameSession session(options);
  ASSERT_TRUE(session.game().waitForConsole(GREETING));
  session.tapKey(XK_space);
  const std::string noClear;
  ASSERT_TRUE(keepBallInPlay(session, [&] {
    return readScoreLines(session.game().console(), GREETING.size(), noClear).last >= 3;
  })) << session.game().console();
  const std::string &console = session.game().console();
  ASSERT_EQ(console.compare(0, GREETING.size(), GREETING), 0) << console;
  const ScoreLines lines = readScoreLines(console, GREETING.size(), noClear);
  // Whatever follows is the next line on its way.
  EXPECT_TRUE(startsPart(console.substr(lines.end), scoreLine(lines.last + 1))) << console;
}

}  // namespace
