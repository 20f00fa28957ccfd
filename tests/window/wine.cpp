#include "wine.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "child_process.h"

namespace fs = std::filesystem;

namespace {

const char *const REGISTRY[] = {"system.reg", "user.reg", "userdef.reg", ".update-timestamp"};

// Windows' name for a path of this machine: Wine's drive Z: is its root.
std::string windowsPath(const std::string &path) {
  std::string windows = "Z:" + fs::absolute(path).string();
  for (char &c : windows)
    if (c == '/') c = '\\';
  return windows;
}

}  // namespace

bool isWindowsProgram(const std::string &binary) {
  return binary.size() > 4 && binary.compare(binary.size() - 4, 4, ".exe") == 0;
}

std::string sharedPrefix(const std::string &binary) {
  if (const char *set = std::getenv("ZIEGBAR_WINE_PREFIX")) return set;
  return (fs::absolute(binary).parent_path() / "wine-prefix").string();
}

WineRun::WineRun(const std::string &shared) {
  if (!fs::exists(fs::path(shared) / "system.reg"))
    throw std::runtime_error("no Wine prefix at " + shared + " (scripts/wine-prefix makes it)");
  std::string pattern = (fs::temp_directory_path() / "ziegbar-wine.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("wine: no folder for the run's prefix");
  prefix_ = pattern;
  const fs::path prefix(prefix_);
  for (const char *file : REGISTRY) fs::copy_file(fs::path(shared) / file, prefix / file);
  fs::create_directory_symlink(fs::absolute(shared) / "drive_c", prefix / "drive_c");
  fs::create_directory(prefix / "dosdevices");
  fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  fs::create_directory_symlink("/", prefix / "dosdevices" / "z:");
}

WineRun::~WineRun() {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    endWithParent(parent);
    setenv("WINEPREFIX", prefix_.c_str(), 1);
    execlp("wineserver", "wineserver", "-k", static_cast<char *>(nullptr));
    _exit(127);
  }
  if (pid > 0 && !reapChild(pid, std::chrono::seconds(10))) endChild(pid);
  std::error_code ignored;
  fs::remove_all(prefix_, ignored);
}

std::vector<std::pair<std::string, std::string>> WineRun::environment() const {
  return {{"WINEPREFIX", prefix_},
          {"WINEDEBUG", "-all"},
          {"WINEDLLOVERRIDES", "winemenubuilder.exe=d;mscoree=d;mshtml=d"}};
}

std::vector<std::string> WineRun::command(const std::string &binary,
                                          const std::vector<std::string> &arguments) {
  std::string line = "set DISPLAY=&& " + windowsPath(binary);
  for (const std::string &argument : arguments) line += " " + argument;
  return {"wine", "cmd", "/c", line};
}
