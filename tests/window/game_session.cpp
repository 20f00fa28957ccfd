#include "game_session.h"

namespace {

const char WINDOW_TITLE[] = "Ziegbar";

GameOptions forServer(GameOptions options, const std::string &display) {
  if (options.binary.empty()) options.binary = builtGame();
  options.display = display;
  return options;
}

}  // namespace

const char *builtGame() { return ZIEGBAR_BINARY; }

GameSession::GameSession(GameOptions options, std::chrono::milliseconds timeout)
    : client_(server_.display()), game_(forServer(std::move(options), server_.display())) {
  window_ = client_.waitForWindow(WINDOW_TITLE, timeout);
  client_.focus(window_);
}

Frame GameSession::waitForFrame(const std::function<bool(const Frame &)> &condition,
                                std::chrono::milliseconds timeout) {
  Frame frame;
  waitUntil([&] { return condition(frame = capture()); }, timeout);
  return frame;
}

bool GameSession::resize(int width, int height, std::chrono::milliseconds timeout) {
  client_.resize(window_, width, height);
  return waitUntil(
      [&] {
        const auto place = client_.findWindow(WINDOW_TITLE);
        if (place) window_ = *place;
        return window_.width == width && window_.height == height;
      },
      timeout);
}
