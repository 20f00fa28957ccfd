#include "game_session.h"

#include <cstdlib>

namespace {

const char WINDOW_TITLE[] = "Ziegbar";

// The frame of a captioned, sizable window with Wine's default metrics.
constexpr ScreenPoint WINE_FRAME{4, 23};
constexpr ScreenPoint ASKED{300, 200};

// The game's options on the session's server, once its pointer is parked.
GameOptions forServer(XClient &client, GameOptions options, const std::string &display) {
  client.parkPointer();
  if (options.binary.empty()) options.binary = builtGame();
  options.display = display;
  return options;
}

}  // namespace

std::string builtGame() {
  const char *chosen = std::getenv("ZIEGBAR_GAME");
  return chosen != nullptr && *chosen != '\0' ? chosen : ZIEGBAR_BINARY;
}

ScreenPoint expectedWindowOrigin(const std::string &binary) {
  if (!isWindowsProgram(binary)) return ASKED;
  return ScreenPoint{ASKED.x + WINE_FRAME.x, ASKED.y + WINE_FRAME.y};
}

GameSession::GameSession(GameOptions options, std::chrono::milliseconds timeout)
    : client_(server_.display()), game_(forServer(client_, std::move(options), server_.display())) {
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
