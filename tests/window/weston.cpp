#include "weston.h"

#include <png.h>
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

namespace {

const char SOCKET[] = "wayland-ziegbar";

std::string freshRuntime() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ziegbar-weston-XXXXXX").string();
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
  return std::regex_search(all, found, std::regex("listening on display (:[0-9]+)")) ? found[1].str() : "";
}

Frame loadPng(const std::string &path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Frame frame;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return frame;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return frame;
  }
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  frame.pixels.reserve(rgb.size() / 3);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    frame.pixels.push_back(Rgb{rgb[i], rgb[i + 1], rgb[i + 2]});
  return frame;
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
