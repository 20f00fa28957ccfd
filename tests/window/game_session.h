#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "desktop.h"
#include "frame.h"
#include "frame_estimates.h"
#include "game_process.h"
#include "wait_until.h"
#include "x_client.h"
#include "xvfb.h"

// The title the game's window goes by.
inline const char WINDOW_TITLE[] = "Ziegbar";

// The session's screen: its size and, if set, what a window manager would
// tell the game there: the free area (_NET_WORKAREA) and the frame it would
// draw around a window (frame_estimates.h), or only that one runs, as one
// that never tells its frame beforehand. All there before the game starts.
struct ServerScreen {
  int width = 1280, height = 1024;
  std::optional<Rect> workArea;
  std::optional<FrameWidths> managerFrame;
  bool managerRuns = false;
};

// What else the session's server has before the game starts: a real
// desktop (desktop.h), and X resources as xrdb -merge takes them. The
// session gives the game's window the keyboard itself, unless the desktop
// is to decide where it goes, as for a player.
struct SessionDesktop {
  std::optional<Desktop> desktop;
  std::string resources;
  bool keyboardAsTheDesktopSends = false;
};

// A point on the screen, in pixels.
struct ScreenPoint {
  int x = 0, y = 0;
};

// How long a session waits for the game's window. Under Wine on a busy
// two-core machine it took over 20 s; one that does not come at all has
// failed.
constexpr std::chrono::milliseconds WINDOW_PATIENCE{60000};

// One run of the game in its own virtual X server: the server, the game
// with its console on a pseudo-terminal, a client connection for pixels and
// input, and the game's window. Ends all of it, game first, when it goes.
class GameSession {
 public:
  // `options.binary` empty: the game under test. `display` is always the
  // session's own server, whose pointer is parked away from the window
  // first. Waits until the window is up and has the keyboard; throws
  // std::runtime_error if it does not come. (See SessionDesktop for the
  // keyboard.)
  explicit GameSession(GameOptions options = {}, std::chrono::milliseconds timeout = WINDOW_PATIENCE)
      : GameSession(ServerScreen{}, std::move(options), timeout) {}
  explicit GameSession(const ServerScreen &screen, GameOptions options = {},
                       std::chrono::milliseconds timeout = WINDOW_PATIENCE)
      : GameSession(screen, SessionDesktop{}, std::move(options), timeout) {}
  GameSession(const ServerScreen &screen, const SessionDesktop &around, GameOptions options = {},
              std::chrono::milliseconds timeout = WINDOW_PATIENCE);

  Xvfb &server() { return server_; }
  XClient &client() { return client_; }
  GameProcess &game() { return game_; }
  const WindowPlace &window() const { return window_; }

  // The window's pixels now.
  Frame capture() { return client_.capture(window_); }
  // Captures until a frame meets `condition`; returns that frame, or the
  // last one taken if none did in time (check with `condition` again).
  Frame waitForFrame(const std::function<bool(const Frame &)> &condition,
                     std::chrono::milliseconds timeout = PATIENCE);

  // Resizes the window and waits until the server reports the new size;
  // false if it does not.
  bool resize(int width, int height, std::chrono::milliseconds timeout = PATIENCE);

  // The frame around the window's drawing area that the game counts in
  // when it keeps the window inside the free area: none for the Linux
  // build without a window manager; under Wine the one Windows gives the
  // window, as Wine's theme and DPI size it, read from the window itself
  // (console_probe --frame). Throws std::runtime_error if it cannot be read.
  FrameWidths systemFrame();
  // Where the drawing area lies when the window opens where the game asks,
  // at (300, 200), on a screen without a window manager: there for the
  // Linux build; under Wine inside the frame that Windows would draw around
  // it, although Wine draws none there.
  ScreenPoint expectedOrigin();

  // Input in window pixels, y down.
  void movePointer(int x, int y) { client_.movePointer(window_, x, y); }
  void tapKey(KeySym key) { client_.tapKey(key); }

 private:
  Xvfb server_;
  XClient client_;
  std::unique_ptr<FrameEstimates> estimates_;
  std::unique_ptr<DesktopSession> desktop_;
  GameProcess game_;
  WindowPlace window_;
};

// The game under test: ZIEGBAR_GAME if set (such as the Windows build's
// ziegbar.exe), else the game built alongside these tests.
std::string builtGame();
