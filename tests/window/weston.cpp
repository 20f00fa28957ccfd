/*
 * Runs a headless weston with Xwayland as a child process and takes pictures of its output. One
 * temporary folder serves as its runtime directory and holds the log and the pictures. The
 * constructor returns only once the log names the X display, and the destructor ends weston and
 * deletes the folder. Each screenshot runs a second program on the same socket and loads the PNG
 * it leaves; a default Frame means that it failed or left none.
 */
#include "weston.h"

#include <sys/wait.h>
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
#include "png_file.h"

namespace {

const char SOCKET[] = "wayland-ziegbar";

std::string freshRuntime() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ziegbar-weston-XXXXXX").string();
  // mkdtemp writes the folder's real name over the X's in place, so `pattern` is the path
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("weston: no runtime folder");
  return pattern;
}

// "xserver listening on display :N" in weston's log.
std::string loggedDisplay(const std::string &log) {
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  std::smatch found;
  const std::string all = text.str();
  // Empty while the log lacks the line or does not exist yet, which keeps the constructor polling.
  return std::regex_search(all, found, std::regex("listening on display (:[0-9]+)")) ? found[1].str() : "";
}

}  // namespace

WestonSession::WestonSession(int width, int height, std::chrono::milliseconds timeout)
    : runtime_(freshRuntime()) {
  const std::string log = runtime_ + "/weston.log";
  // The pixman renderer draws the output, so the screenshooter (--debug)
  // has pixels to give.
  pid_ = startProgram({"weston", "--backend=headless-backend.so", "--use-pixman", "--xwayland", "--debug",
                       "--width=" + std::to_string(width), "--height=" + std::to_string(height),
                       "--socket=" + std::string(SOCKET), "--log=" + log},
                      {{"XDG_RUNTIME_DIR", runtime_}});
  if (!waitUntil([&] { return !(display_ = loggedDisplay(log)).empty(); }, timeout)) {
    // A constructor that throws gets no destructor call, so the child and folder are cleared here.
    end();
    throw std::runtime_error("weston opened no X display");
  }
}

WestonSession::~WestonSession() { end(); }

void WestonSession::end() {
  if (pid_ > 0) endChild(pid_);
  pid_ = -1;
  std::error_code ignored;
  std::filesystem::remove_all(runtime_, ignored);
}

Frame WestonSession::screenshot() {
  const std::string folder = runtime_ + "/shot";
  std::error_code ignored;
  // A picture left from an earlier call could otherwise be the one found below.
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directory(folder);
  // The screenshooter writes its file into the folder it runs in.
  const pid_t parent = getpid();
  const pid_t shooter = fork();
  if (shooter == 0) {
    endWithParent(parent);
    if (chdir(folder.c_str()) != 0) _exit(127);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    setenv("WAYLAND_DISPLAY", SOCKET, 1);
    execlp("weston-screenshooter", "weston-screenshooter", static_cast<char *>(nullptr));
    // Reached only if execlp fails; _exit skips the exit handlers and buffers copied from the
    // parent.
    _exit(127);
  }
  if (shooter < 0) return Frame{};
  const auto status = reapChild(shooter, PATIENCE);
  if (!status) endChild(shooter);
  if (!status || !status->exited || status->code != 0) return Frame{};
  const std::filesystem::directory_iterator files(folder);
  const auto shot = std::find_if(std::filesystem::begin(files), std::filesystem::end(files),
                                 [](const auto &entry) { return entry.path().extension() == ".png"; });
  if (shot != std::filesystem::end(files)) return loadPng(shot->path().string());
  return Frame{};
}
