/*
 * Runs one game session: a virtual X server, a client connected to it, and the game's process and
 * window. The members are built in the order they are declared, and the last initialiser passes
 * through forServer, so the work area, window manager and resources are in place before the game
 * starts. The constructor body then waits for the window and keeps its place in window_, which
 * resize refreshes and capture reads. systemFrame and expectedOrigin work out where the drawing
 * area lies under Wine by running a separate probe on the same display.
 */
#include "game_session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

constexpr ScreenPoint ASKED{300, 200};

// The resources go to the root window's RESOURCE_MANAGER, where toolkits
// read them.
void mergeResources(const std::string &display, const std::string &resources) {
  FILE *xrdb = popen(("xrdb -display " + display + " -nocpp -merge").c_str(), "w");
  if (xrdb == nullptr) throw std::runtime_error("cannot run xrdb");
  // A failed write is only remembered here, so that pclose still runs and collects the child.
  // pclose also waits for xrdb to end, so the resources are merged before the game can ask for
  // them.
  const bool written = std::fputs(resources.c_str(), xrdb) >= 0;
  if (pclose(xrdb) != 0 || !written) throw std::runtime_error("xrdb did not take the resources");
}

// The game's options on the session's server, once its pointer is parked
// and its free area and resources announced.
GameOptions forServer(XClient &client, const ServerScreen &screen, const SessionDesktop &around,
                      GameOptions options, const std::string &display) {
  client.parkPointer();
  if (screen.workArea) client.announceWorkArea(*screen.workArea);
  if (screen.managerRuns) client.announceWindowManager();
  if (!around.resources.empty()) mergeResources(display, around.resources);
  if (options.binary.empty()) options.binary = builtGame();
  options.display = display;
  return options;
}

}  // namespace

std::string builtGame() {
  const char *chosen = std::getenv("ZIEGBAR_GAME");
  // A variable that is set but empty counts as unset.
  return chosen != nullptr && *chosen != '\0' ? chosen : ZIEGBAR_BINARY;
}

FrameWidths GameSession::systemFrame() {
  const WineRun *wine = game_.wine();
  if (wine == nullptr) return FrameWidths{};
  const auto probe = std::filesystem::path(builtGame()).parent_path() / "console_probe.exe";
  std::istringstream report(wine->output(probe.string(), {"--frame", "ziegbar.exe"}, server_.display()));
  std::map<std::string, Rect> found;
  std::string line;
  while (std::getline(report, line)) {
    // Each useful line reads name=x y width height. Without an equals sign, npos + 1 wraps to 0
    // and substr takes the whole line instead of throwing; the test below then drops it.
    const std::size_t equals = line.find('=');
    Rect r;
    std::istringstream numbers(line.substr(equals + 1));
    if (equals != std::string::npos && numbers >> r.x >> r.y >> r.width >> r.height)
      found[line.substr(0, equals)] = r;
  }
  if (!found.count("game") || !found.count("drawing"))
    throw std::runtime_error("console_probe --frame reported no window");
  const Rect outer = found["game"], drawing = found["drawing"];
  // Left, top, right, bottom. With game=300 200 808 630 and drawing=304 226 800 600, the left is
  // 4, the top 26, the right 300 + 808 - 304 - 800 = 4 and the bottom 200 + 630 - 226 - 600 = 4.
  return FrameWidths{drawing.x - outer.x, drawing.y - outer.y,
                     outer.x + outer.width - drawing.x - drawing.width,
                     outer.y + outer.height - drawing.y - drawing.height};
}

ScreenPoint GameSession::expectedOrigin() {
  const FrameWidths frame = systemFrame();
  return ScreenPoint{ASKED.x + frame.left, ASKED.y + frame.top};
}

GameSession::GameSession(const ServerScreen &screen, const SessionDesktop &around, GameOptions options,
                         std::chrono::milliseconds timeout)
    : server_(screen.width, screen.height),
      client_(server_.display()),
      estimates_(screen.managerFrame
                     ? std::make_unique<FrameEstimates>(server_.display(), *screen.managerFrame)
                     : nullptr),
      desktop_(around.desktop ? std::make_unique<DesktopSession>(*around.desktop, server_.display())
                              : nullptr),
      game_(forServer(client_, screen, around, std::move(options), server_.display())) {
  window_ = client_.waitForWindow(WINDOW_TITLE, timeout);
  if (!around.keyboardAsTheDesktopSends) client_.focus(window_);
}

Frame GameSession::waitForFrame(const std::function<bool(const Frame &)> &condition,
                                std::chrono::milliseconds timeout) {
  Frame frame;
  // The capture is assigned to the outer frame inside the condition, so the last one survives a
  // timeout.
  waitUntil([&] { return condition(frame = capture()); }, timeout);
  return frame;
}

bool GameSession::resize(int width, int height, std::chrono::milliseconds timeout) {
  client_.resize(window_, width, height);
  return waitUntil(
      [&] {
        // The size is read back from the server, since a resize is only a request. If the window
        // is not found, the old place stays and polling goes on.
        const auto place = client_.findWindow(WINDOW_TITLE);
        if (place) window_ = *place;
        return window_.width == width && window_.height == height;
      },
      timeout);
}
