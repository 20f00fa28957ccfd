// Started with its standard streams closed, on a console whose reader goes
// away, or on a full device, the game plays as it does on a terminal.

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <ostream>
#include <thread>

#include "console_lines.h"
#include "game_view.h"
#include "harness.h"
#include "steering.h"

namespace {

struct StreamCase {
  const char *name;
  Stream input, output, error;
  std::size_t shown;  // bytes of the greeting that reach the terminal or the pipe's reader
};

// The reader of `ziegbar | head -c 10`.
constexpr std::size_t READER_BYTES = 10;
// Long enough for a playing game to move the ball.
constexpr std::chrono::milliseconds STILL{400};

const StreamCase STREAM_CASES[] = {
    {"OutputClosed", Stream::Console, Stream::Closed, Stream::Console, 0},
    {"AllClosed", Stream::Closed, Stream::Closed, Stream::Closed, 0},
    {"ReaderGoesAfterTheFirstBytes", Stream::Console, Stream::ShortPipe, Stream::Console, READER_BYTES},
    {"OutputFull", Stream::Console, Stream::Full, Stream::Console, 0},
};

void PrintTo(const StreamCase &c, std::ostream *out) { *out << c.name; }

// Where the game's descriptor `fd` leads now.
std::string target(pid_t pid, int fd) {
  char path[PATH_MAX] = {};
  const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
  const ssize_t length = readlink(link.c_str(), path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : "(none)";
}

// A stream the game was started without must be filled with nothing.
void expectTarget(pid_t pid, int fd, Stream stream) {
  if (stream == Stream::Closed) {
    EXPECT_EQ(target(pid, fd), "/dev/null") << "descriptor " << fd;
  } else if (stream == Stream::Full) {
    EXPECT_EQ(target(pid, fd), "/dev/full") << "descriptor " << fd;
  }
}

bool near(int seen, int expected) { return std::abs(seen - expected) <= 1; }

bool waitingFrame(const Frame &f) {
  const auto ball = ballCentre(f);
  const auto paddle = paddleBounds(f);
  return ball && near(ball->x, WINDOW_WIDTH / 2) && near(ball->y, WINDOW_HEIGHT / 2) && paddle &&
         near(paddle->x, 0) && near(paddle->width, PADDLE_PIXELS_WIDE);
}

// An empty one comes from a window that has gone with its game.
bool wholeFrame(const Frame &f) { return f.width == WINDOW_WIDTH && f.height == WINDOW_HEIGHT; }

bool playing(const Frame &f) {
  if (!wholeFrame(f)) return false;
  const auto ball = ballCentre(f);
  return brickRows(f) >= 9 && ball && (ball->x != WINDOW_WIDTH / 2 || ball->y != WINDOW_HEIGHT / 2);
}

// The ball below the paddle's top: too low to be caught, it is lost within
// a few steps.
bool ballPastThePaddle(const Frame &f) {
  if (!wholeFrame(f)) return false;
  const auto ball = ballBounds(f);
  return !ball || ball->y >= WINDOW_HEIGHT - PADDLE_PIXELS_HIGH;
}

// For failure messages: how the game ended, if it has.
std::string ending(GameProcess &game) {
  const auto ended = game.waitForExit(std::chrono::milliseconds(0));
  return ended ? "the game ended: " + ended->describe() : "";
}

class StandardStreams : public ::testing::TestWithParam<StreamCase> {};

// The Linux build's own descriptors; under Wine they would be Wine's.
TEST_P(StandardStreams, NeverBreakTheGame) {
  const StreamCase &c = GetParam();
  GameOptions options;
  options.input = c.input;
  options.output = c.output;
  options.error = c.error;
  options.pipeBytes = READER_BYTES;
  GameSession session(options);
  GameProcess &game = session.game();

  ASSERT_TRUE(waitingFrame(session.waitForFrame(waitingFrame)))
      << "no paddle and ball while waiting; " << ending(game);
  expectTarget(game.pid(), STDIN_FILENO, c.input);
  expectTarget(game.pid(), STDOUT_FILENO, c.output);
  expectTarget(game.pid(), STDERR_FILENO, c.error);
  // The pipe's reader takes its bytes and goes before the first score line.
  const std::string shown = GREETING.substr(0, c.shown);
  EXPECT_TRUE(game.waitForConsole(shown));

  session.tapKey(XK_space);
  ASSERT_TRUE(playing(session.waitForFrame(playing)))
      << "no bricks and moving ball after space; " << ending(game);
  ASSERT_TRUE(keepAwayFromBall(session, [&] { return ballPastThePaddle(session.capture()); }))
      << "the ball was not lost; " << ending(game);

  // Over: the window stands still, and the paddle still follows the pointer.
  session.movePointer(400, 300);
  const auto standsStill = [&] {
    const Frame before = session.capture();
    std::this_thread::sleep_for(STILL);
    return paddleLeftAt(before, 340) && before.pixels == session.capture().pixels;
  };
  EXPECT_TRUE(waitUntil(standsStill)) << "the game went on after the lost ball";
  session.movePointer(200, 300);
  EXPECT_TRUE(paddleLeftAt(session.waitForFrame([](const Frame &f) { return paddleLeftAt(f, 168); }), 168));

  EXPECT_EQ(ending(game), "");
  EXPECT_EQ(game.console(), shown);
}

INSTANTIATE_TEST_SUITE_P(Streams, StandardStreams, ::testing::ValuesIn(STREAM_CASES),
                         [](const ::testing::TestParamInfo<StreamCase> &info) {
                           return std::string(info.param.name);
                         });

}  // namespace
