#include "compositor.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "child_process.h"
#include "desktop.h"
#include "kwin_screenshot.h"
#include "png_file.h"

namespace {

const char SOCKET[] = "wayland-ziegbar";
// Run by the compositor once its Xwayland is up, as a client of it: lets
// this test's user in (sway runs as another user) and says which display.
const char REPORT_DISPLAY[] =
    "xhost +si:localuser:root >/dev/null && echo \"$DISPLAY\" > \"$XDG_RUNTIME_DIR/x-display\"";
// sway refuses to run as root.
const char SWAY_USER[] = "nobody";

std::string freshRuntime(Compositor compositor) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string("ziegbar-") + nameOf(compositor) + "-XXXXXX"))
          .string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no runtime folder");
  return pattern;
}

std::string textOf(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first group of `pattern` in the file, once it is there.
std::string found(const std::string &path, const std::regex &pattern) {
  const std::string text = textOf(path);
  std::smatch match;
  return std::regex_search(text, match, pattern) ? match[1].str() : "";
}

// The display that REPORT_DISPLAY wrote, once it has written it whole.
std::string reportedDisplay(const std::string &runtime) {
  return found(runtime + "/x-display", std::regex("^(:[0-9]+)\n"));
}

std::string onPath(const std::string &program) {
  const char *path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  throw std::runtime_error(program + " is not installed");
}

// The Wayland socket the compositor named itself in its runtime folder.
std::string socketIn(const std::string &runtime) {
  const std::filesystem::directory_iterator entries(runtime);
  const auto socket = std::find_if(begin(entries), end(entries), [](const auto &entry) {
    return entry.is_socket() && entry.path().filename().string().rfind("wayland-", 0) == 0;
  });
  return socket != end(entries) ? socket->path().filename().string() : "";
}

// GNOME Shell starts the input method's daemon at once, running script in
// the forked child before its exec; where another of the shell's threads
// held a lock at the fork, the child waits for it for ever, and the shell,
// waiting for the exec, serves no client: its Xwayland takes none, nor
// does it answer calls. A fresh start is as likely as any to go well.
constexpr int SHELL_STARTS = 3;

// Every process below `pid`, children before theirs.
std::vector<pid_t> descendantsOf(pid_t pid) {
  std::vector<pid_t> descendants;
  std::error_code ignored;
  for (const auto &task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ignored)) {
    std::ifstream children(task.path() / "children");
    for (pid_t child = 0; children >> child;) descendants.push_back(child);
  }
  for (std::size_t next = 0, end = descendants.size(); next < end; ++next) {
    const std::vector<pid_t> deeper = descendantsOf(descendants[next]);
    descendants.insert(descendants.end(), deeper.begin(), deeper.end());
  }
  return descendants;
}

bool ranWell(pid_t pid) {
  const auto status = reapChild(pid, PATIENCE);
  if (!status) endChild(pid);
  return status && status->exited && status->code == 0;
}

}  // namespace

const char *nameOf(Compositor compositor) {
  switch (compositor) {
    case Compositor::Sway:
      return "sway";
    case Compositor::Mutter:
      return "mutter";
    case Compositor::GnomeShell:
      return "gnomeshell";
    case Compositor::KWin:
      return "kwin";
  }
  return "";
}

CompositorSession::CompositorSession(Compositor compositor, int width, int height,
                                     std::chrono::milliseconds timeout)
    : compositor_(compositor), width_(width), height_(height), runtime_(freshRuntime(compositor)) {
  for (int start = 1;; ++start) {
    try {
      switch (compositor) {
        case Compositor::Sway:
          startSway(timeout);
          return;
        case Compositor::Mutter:
        case Compositor::GnomeShell:
          if (startMutter(timeout)) return;
          break;
        case Compositor::KWin:
          startKWin(timeout);
          return;
      }
    } catch (...) {
      end();
      throw;
    }
    end();
    if (start == SHELL_STARTS)
      throw std::runtime_error("gnome-shell did not get ready in " + std::to_string(SHELL_STARTS) +
                               " starts");
    runtime_ = freshRuntime(compositor);
  }
}

CompositorSession::~CompositorSession() { end(); }

void CompositorSession::end() {
  for (auto pid = started_.rbegin(); pid != started_.rend(); ++pid) {
    // Xwayland, and a child stuck before its exec, outlive the compositor.
    const std::vector<pid_t> below = descendantsOf(*pid);
    endChild(*pid);
    for (const pid_t child : below) kill(child, SIGKILL);
  }
  started_.clear();
  std::error_code ignored;
  std::filesystem::remove_all(runtime_, ignored);
}

void CompositorSession::startBus(std::chrono::milliseconds timeout) {
  const std::string socket = runtime_ + "/bus";
  started_.push_back(startProgram({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + socket}));
  if (!waitUntil([&] { return std::filesystem::exists(socket); }, timeout))
    throw std::runtime_error(std::string(nameOf(compositor_)) + ": the session bus did not start");
  bus_ = "unix:path=" + socket;
}

void CompositorSession::startSway(std::chrono::milliseconds timeout) {
  passwd entry{};
  passwd *user = nullptr;
  std::vector<char> strings(4096);
  if (getpwnam_r(SWAY_USER, &entry, strings.data(), strings.size(), &user) != 0 || user == nullptr)
    throw std::runtime_error(std::string("sway: no user ") + SWAY_USER);
  if (chown(runtime_.c_str(), user->pw_uid, user->pw_gid) != 0)
    throw std::runtime_error("sway: runtime folder");
  const std::string config = runtime_ + "/config";
  std::ofstream(config) << "output HEADLESS-1 mode " << width_ << "x" << height_ << "\n"
                        << "exec sh -c '" << REPORT_DISPLAY << "'\n";
  // setpriv sets the parent-death signal after the change of user, which
  // would clear one set before it.
  started_.push_back(startProgram(
      {"setpriv", "--reuid=" + std::to_string(user->pw_uid), "--regid=" + std::to_string(user->pw_gid),
       "--clear-groups", "--pdeathsig=TERM", "sway", "-c", config},
      {{"XDG_RUNTIME_DIR", runtime_},
       {"HOME", runtime_},
       {"WLR_BACKENDS", "headless"},
       {"WLR_RENDERER", "pixman"},
       {"WLR_LIBINPUT_NO_DEVICES", "1"}}));
  if (!waitUntil([&] { return !(display_ = reportedDisplay(runtime_)).empty(); }, timeout))
    throw std::runtime_error("sway opened no X display");
}

bool CompositorSession::startMutter(std::chrono::milliseconds timeout) {
  startBus(timeout);
  const bool shell = compositor_ == Compositor::GnomeShell;
  const std::string log = runtime_ + "/mutter.log";
  std::vector<std::string> command = {"sh",
                                      "-c",
                                      "log=$1; shift; exec \"$@\" >\"$log\" 2>&1",
                                      "sh",
                                      log,
                                      shell ? "gnome-shell" : "mutter",
                                      "--headless",
                                      "--wayland",
                                      "--wayland-display=" + std::string(SOCKET),
                                      "--virtual-monitor",
                                      std::to_string(width_) + "x" + std::to_string(height_)};
  // Unsafe mode opens the shell's screenshots and Eval to any caller.
  if (shell) command.emplace_back("--unsafe-mode");
  // The shell asks the system bus for logind; there may be none, so its
  // own bus stands in.
  started_.push_back(startProgram(command, {{"XDG_RUNTIME_DIR", runtime_},
                                            {"HOME", runtime_},
                                            {"DBUS_SESSION_BUS_ADDRESS", bus_},
                                            {"DBUS_SYSTEM_BUS_ADDRESS", bus_}}));
  // mutter runs no command without ending with it, so its log and its
  // Xwayland's cookie say where X is.
  const std::regex logged("public X11 display (:[0-9]+)");
  if (!waitUntil([&] { return !(display_ = found(log, logged)).empty(); }, timeout))
    throw std::runtime_error(std::string(nameOf(compositor_)) + " opened no X display");
  // One cookie for the public display, one for the shell's own services;
  // on a loaded machine the right one may come a moment after the log line.
  const auto letIn = [&] {
    bool open = false;
    for (const auto &entry : std::filesystem::directory_iterator(runtime_))
      if (!open && entry.path().filename().string().rfind(".mutter-Xwaylandauth", 0) == 0)
        open = ranWell(startProgram({"xhost", "+si:localuser:root"},
                                    {{"DISPLAY", display_}, {"XAUTHORITY", entry.path().string()}}));
    return open;
  };
  if (!waitUntil(letIn, timeout)) {
    if (shell) return false;
    throw std::runtime_error(std::string(nameOf(compositor_)) + "'s Xwayland let no client in");
  }
  if (!shell) return true;
  // A session starts in the overview; a menu launch leaves it. The banner
  // that warns root of its session would cover the top of the screen.
  // The shell may hang at any of these steps (SHELL_STARTS).
  if (!waitUntil([&] { return evalInShell("!Main.layoutManager._startingUp") == "true"; }, timeout))
    return false;
  evalInShell("Main.messageTray.bannerBlocked = true; Main.overview.hide()");
  if (!waitUntil(
          [&] {
            return evalInShell("Main.overview.visible || Main.overview.animationInProgress") == "false";
          },
          timeout))
    return false;
  return true;
}

std::string CompositorSession::evalInShell(const std::string &script) {
  return found(callShell({"--dest", "org.gnome.Shell", "--object-path", "/org/gnome/Shell", "--method",
                          "org.gnome.Shell.Eval", script}),
               std::regex("^\\(true, '(.*)'\\)"));
}

std::string CompositorSession::callShell(const std::vector<std::string> &call) {
  const std::string answer = runtime_ + "/answer";
  std::vector<std::string> command = {"sh",   "-c",        "answer=$1; shift; exec \"$@\" >\"$answer\"",
                                      "sh",   answer,      "gdbus",
                                      "call", "--address", bus_};
  command.insert(command.end(), call.begin(), call.end());
  std::error_code ignored;
  std::filesystem::remove(answer, ignored);
  return ranWell(startProgram(command)) ? answer : "";
}

void CompositorSession::startKWin(std::chrono::milliseconds timeout) {
  startBus(timeout);
  // kwin_wayland carries a file capability (to raise its limits); where the
  // container's bounding set lacks it, exec fails. A copy carries none.
  const std::string kwin = runtime_ + "/kwin_wayland";
  std::filesystem::copy_file(onPath("kwin_wayland"), kwin);
  // kwin takes each word after its own options as one program to start.
  const std::string report = runtime_ + "/report-display";
  std::ofstream(report) << "#!/bin/sh\n" << REPORT_DISPLAY << "\n";
  std::filesystem::permissions(report, std::filesystem::perms::owner_all);
  started_.push_back(startProgram({kwin, "--virtual", "--xwayland", "--width", std::to_string(width_),
                                   "--height", std::to_string(height_), "--socket", SOCKET, "--no-lockscreen",
                                   "--no-global-shortcuts", "--no-kactivities", report},
                                  {{"XDG_RUNTIME_DIR", runtime_},
                                   {"HOME", runtime_},
                                   {"DBUS_SESSION_BUS_ADDRESS", bus_},
                                   {"KWIN_SCREENSHOT_NO_PERMISSION_CHECKS", "1"}}));
  if (!waitUntil([&] { return !(display_ = reportedDisplay(runtime_)).empty(); }, timeout))
    throw std::runtime_error("kwin opened no X display");
}

bool CompositorSession::showsItsOutput() const { return compositor_ != Compositor::Mutter; }

Frame CompositorSession::screenshot() {
  const std::string shot = runtime_ + "/output.png";
  std::error_code ignored;
  std::filesystem::remove(shot, ignored);
  if (compositor_ == Compositor::KWin) return kwinScreenshot(bus_, Rect{0, 0, width_, height_});
  if (compositor_ == Compositor::GnomeShell) {
    const std::string answer =
        callShell({"--dest", "org.gnome.Shell.Screenshot", "--object-path", "/org/gnome/Shell/Screenshot",
                   "--method", "org.gnome.Shell.Screenshot.Screenshot", "false", "false", shot});
    return answer.empty() ? Frame{} : loadPng(shot);
  }
  if (compositor_ != Compositor::Sway) return Frame{};
  const pid_t grim =
      startProgram({"grim", shot}, {{"XDG_RUNTIME_DIR", runtime_}, {"WAYLAND_DISPLAY", socketIn(runtime_)}});
  return ranWell(grim) ? loadPng(shot) : Frame{};
}
