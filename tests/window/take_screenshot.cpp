// Takes a picture of the real window during play: take_screenshot FILE.png

#include <X11/keysym.h>

#include <cstdio>
#include <stdexcept>
#include <thread>

#include "console_messages.h"
#include "harness.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
    return 2;
  }
  try {
    GameSession session;
    session.movePointer(250, 300);
    session.tapKey(XK_space);
    // The ball has knocked out its first brick and is on its way down.
    if (!session.game().waitForConsole(SCORE_AFTER)) throw std::runtime_error("the game did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    if (!savePng(session.capture(), argv[1])) throw std::runtime_error("cannot write the picture");
  } catch (const std::exception &failure) {
    std::fprintf(stderr, "%s: %s\n", argv[0], failure.what());
    return 1;
  }
  return 0;
}
