// The Linux build's wait between ticks, on the window system's connection
// of a real X server: input that has come ends it at once, also input that
// Xlib has already read off the connection while the frame was drawn,
// which the connection itself no longer shows; without input it lasts to
// the tick. A key held up there would reach the game a tick late. And it
// sends what the game left in Xlib's buffer, such as the frame it drew,
// before it sleeps: else the player sees that frame a tick late.

#include <X11/Xatom.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "current_context.h"
#include "platform/system.h"
#include "platform/ticks.h"
#include "x_client.h"
#include "xvfb.h"

namespace {

using Clock = std::chrono::steady_clock;

// Far longer than a tick: a wait that ends at once is done long before
// half of it even on a busy machine, and one held up lasts all of it.
constexpr std::chrono::seconds LONG_WAIT{10};

enum class Input {
  Queued,  // already read into Xlib's queue
  Unread,  // sent by another client, still on the connection
};

const char *nameOf(Input input) { return input == Input::Queued ? "Queued" : "Unread"; }

void PrintTo(Input input, std::ostream *out) { *out << nameOf(input); }

class InputWait : public testing::TestWithParam<Input> {};

std::chrono::duration<double> timeToWait(std::int64_t micros) {
  const auto start = Clock::now();
  waitForInput(micros);
  return Clock::now() - start;
}

TEST_P(InputWait, EndsAtOnceOnInput) {
  Xvfb server;
  CurrentContext game(server.display());
  XClient other(server.display());
  if (GetParam() == Input::Queued) {
    // The game's own round trip reads it, as one while drawing a frame does.
    sendEvent(game.display(), game.window());
    ASSERT_GT(XEventsQueued(game.display(), QueuedAlready), 0);
  } else {
    sendEvent(other.display(), game.window());
    ASSERT_EQ(XEventsQueued(game.display(), QueuedAlready), 0);
  }
  const auto waited = timeToWait(std::chrono::microseconds(LONG_WAIT).count());
  EXPECT_LT(waited, LONG_WAIT / 2) << waited.count() << " s";
}

TEST(InputWait, WithoutInputLastsItsLength) {
  Xvfb server;
  CurrentContext game(server.display());
  const auto waited = timeToWait(TICK_MICROS);
  EXPECT_GE(waited, std::chrono::microseconds(TICK_MICROS)) << waited.count() << " s";
}

// Whether a change of `property` on `window` reaches `display` within
// `timeout`; `display` has selected PropertyChangeMask on it.
bool propertyChanges(Display *display, Window window, Atom property, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    XEvent event;
    while (XCheckTypedWindowEvent(display, window, PropertyNotify, &event))
      if (event.xproperty.atom == property) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{ConnectionNumber(display), POLLIN, 0};
    poll(&ready, 1, static_cast<int>(left.count()));
  }
}

// A request still in Xlib's buffer when the wait begins: another client
// answers it with input only once the server has it, so a wait that does
// not send it first sleeps its whole length.
TEST(InputWait, SendsWhatIsStillBufferedBeforeItSleeps) {
  Xvfb server;
  CurrentContext game(server.display());
  XClient other(server.display());
  const Atom drawn = XInternAtom(game.display(), "ZIEGBAR_DRAWN", False);
  XSelectInput(other.display(), game.window(), PropertyChangeMask);
  XSync(other.display(), False);
  const unsigned char frame = 1;
  XChangeProperty(game.display(), game.window(), drawn, XA_INTEGER, 8, PropModeReplace, &frame, 1);
  // Not sent yet: the server does not have the property.
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *value = nullptr;
  XGetWindowProperty(other.display(), game.window(), drawn, 0, 1, False, AnyPropertyType, &type, &format,
                     &count, &after, &value);
  if (value != nullptr) XFree(value);
  ASSERT_EQ(type, static_cast<Atom>(None));
  std::thread answer([&] {
    if (propertyChanges(other.display(), game.window(), drawn, LONG_WAIT))
      sendEvent(other.display(), game.window());
  });
  const auto waited = timeToWait(std::chrono::microseconds(LONG_WAIT).count());
  answer.join();
  EXPECT_LT(waited, LONG_WAIT / 2) << waited.count() << " s";
}

INSTANTIATE_TEST_SUITE_P(Inputs, InputWait, testing::Values(Input::Queued, Input::Unread),
                         [](const auto &info) { return std::string(nameOf(info.param)); });

}  // namespace
