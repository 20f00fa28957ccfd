#include "wine.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "child_process.h"

namespace fs = std::filesystem;

namespace {

// What a helper program in a run may take, Wine's start included.
constexpr std::chrono::seconds PROGRAM_TIME(60);

const char *const REGISTRY[] = {"system.reg", "user.reg", "userdef.reg", ".update-timestamp"};

// The run's own temporary folders, inside its prefix: the Unix one, where
// Wine keeps its server's socket unless /run/user has a folder for it, and
// the Windows one, %TEMP%, which would otherwise lie in the shared drive C:.
const char UNIX_TEMP[] = "tmp";
const char WINDOWS_TEMP[] = "temp";

// The registry file's way with a key or value name: backslashes doubled.
std::string registryName(const std::string &name) {
  std::string escaped;
  for (char c : name) {
    if (c == '\\') escaped += c;
    escaped += c;
  }
  return escaped;
}

// Wine reads a key given twice in the file as one, the later values last.
void addSettings(const fs::path &userRegistry, const std::vector<UserSetting> &settings) {
  std::ofstream file(userRegistry, std::ios::app);
  for (const UserSetting &setting : settings) {
    char value[16];
    std::snprintf(value, sizeof value, "%08x", setting.value);
    file << "\n[" << registryName(setting.key) << "] 0\n\"" << registryName(setting.name)
         << "\"=dword:" << value << "\n";
  }
  if (!file) throw std::runtime_error("wine: cannot write the run's registry");
}

// %TEMP% and %TMP%, which Wine takes from the user's environment key.
void addTemporaryFolder(const fs::path &userRegistry, const std::string &folder) {
  std::ofstream file(userRegistry, std::ios::app);
  const std::string value = registryName(folder);
  file << "\n[Environment] 0\n\"TEMP\"=\"" << value << "\"\n\"TMP\"=\"" << value << "\"\n";
  if (!file) throw std::runtime_error("wine: cannot write the run's registry");
}

// Everything written to `fd` until its writers have gone; false if they
// have not within `timeout`.
bool readToEnd(int fd, std::string &text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) return true;
    text.append(buffer, static_cast<std::size_t>(count));
  }
}

// A file of /proc as one string; its fields are separated by NUL bytes.
std::string procFile(const fs::path &path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

std::string windowsPath(const std::string &path) {
  std::string windows = "Z:" + fs::absolute(path).string();
  std::replace(windows.begin(), windows.end(), '/', '\\');
  return windows;
}

bool isWindowsProgram(const std::string &binary) {
  return binary.size() > 4 && binary.compare(binary.size() - 4, 4, ".exe") == 0;
}

std::string sharedPrefix(const std::string &binary) {
  if (const char *set = std::getenv("ZIEGBAR_WINE_PREFIX")) return set;
  return (fs::absolute(binary).parent_path() / "wine-prefix").string();
}

WineRun::WineRun(const std::string &shared, const std::vector<UserSetting> &settings) {
  if (!fs::exists(fs::path(shared) / "system.reg"))
    throw std::runtime_error("no Wine prefix at " + shared + " (scripts/wine-prefix makes it)");
  std::string pattern = (fs::temp_directory_path() / "ziegbar-wine.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("wine: no folder for the run's prefix");
  prefix_ = pattern;
  const fs::path prefix(prefix_);
  for (const char *file : REGISTRY) fs::copy_file(fs::path(shared) / file, prefix / file);
  fs::create_directory(prefix / UNIX_TEMP);
  fs::create_directory(prefix / WINDOWS_TEMP);
  addSettings(prefix / "user.reg", settings);
  addTemporaryFolder(prefix / "user.reg", windowsPath((prefix / WINDOWS_TEMP).string()));
  fs::create_directory_symlink(fs::absolute(shared) / "drive_c", prefix / "drive_c");
  fs::create_directory(prefix / "dosdevices");
  fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  fs::create_directory_symlink("/", prefix / "dosdevices" / "z:");
  // The server first, alone: Debian's Wine has the first of a prefix's
  // processes note where the server's folder is, and one that starts
  // beside it can read the note half written and give up.
  if (!serverCommand(nullptr)) {
    std::error_code ignored;
    fs::remove_all(prefix_, ignored);
    throw std::runtime_error("wine: the run's wineserver did not start");
  }
}

// The server's own folder is named for the prefix's inode, so the prefix
// goes only once the server has: a new run's prefix could get the inode and
// meet the old server's folder as that server removes it. A loaded machine
// is slow to end a server; only a hung one takes a minute.
constexpr std::chrono::seconds SERVER_PATIENCE{60};

bool WineRun::serverCommand(const char *option) const {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    endWithParent(parent);
    for (const auto &[name, value] : environment()) setenv(name.c_str(), value.c_str(), 1);
    execlp("wineserver", "wineserver", option, static_cast<char *>(nullptr));
    _exit(127);
  }
  if (pid < 0) return false;
  const auto status = reapChild(pid, SERVER_PATIENCE);
  if (!status) endChild(pid);
  return status && status->exited && status->code == 0;
}

WineRun::~WineRun() {
  serverCommand("-k");
  serverCommand("-w");
  std::error_code ignored;
  fs::remove_all(prefix_, ignored);
}

std::vector<std::pair<std::string, std::string>> WineRun::environment() const {
  return {{"WINEPREFIX", prefix_},
          {"TMPDIR", (fs::path(prefix_) / UNIX_TEMP).string()},
          {"WINEARCH", "win64"},
          {"WINEDEBUG", "-all"},
          {"WINEDLLOVERRIDES", "winemenubuilder.exe=d;mscoree=d;mshtml=d"}};
}

// start makes a console for the program it starts, and with /wait lasts
// as long as the program.
std::vector<std::string> WineRun::command(const std::string &binary,
                                          const std::vector<std::string> &arguments, WineConsole console) {
  std::vector<std::string> words;
  switch (console) {
    case WineConsole::Terminal:
      words = {"wine", "cmd", "/c", windowsPath(binary)};
      break;
    case WineConsole::OwnWindow:
      words = {"wine", "start", "/wait", "/unix", fs::absolute(binary).string()};
      break;
    case WineConsole::PromptWindow:
      words = {"wine", "start", "/wait", "cmd", "/c", windowsPath(binary)};
      break;
  }
  words.insert(words.end(), arguments.begin(), arguments.end());
  return words;
}

std::string WineRun::output(const std::string &binary, const std::vector<std::string> &arguments,
                            const std::string &display) const {
  int reading[2];
  if (pipe2(reading, O_CLOEXEC) != 0) return "";
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    endWithParent(parent);
    dup2(reading[1], STDOUT_FILENO);
    for (const auto &[name, value] : environment()) setenv(name.c_str(), value.c_str(), 1);
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    std::vector<std::string> words = {"wine", windowsPath(binary)};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    argv.reserve(words.size() + 1);
    // cppcheck-suppress useStlAlgorithm ; plainer than std::transform into a back_inserter
    for (std::string &word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(reading[1]);
  std::string text;
  const bool ended = pid > 0 && readToEnd(reading[0], text, PROGRAM_TIME);
  close(reading[0]);
  if (pid < 0) return "";
  const auto status = ended ? reapChild(pid, PROGRAM_TIME) : std::nullopt;
  if (!status) {
    endChild(pid);
    return "";
  }
  return status->exited && status->code == 0 ? text : "";
}

std::vector<pid_t> WineRun::processes() const {
  const std::string ours = '\0' + std::string("WINEPREFIX=") + prefix_ + '\0';
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto &entry : fs::directory_iterator("/proc", error)) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (('\0' + procFile(entry.path() / "environ")).find(ours) != std::string::npos)
      found.push_back(std::stoi(pid));
  }
  return found;
}

pid_t WineRun::serverProcess() const {
  for (const pid_t pid : processes())
    if (procFile(fs::path("/proc") / std::to_string(pid) / "comm").rfind("wineserver", 0) == 0) return pid;
  return -1;
}

pid_t WineRun::processOf(const std::string &binary) const {
  const std::string name = windowsPath(binary);
  for (const pid_t pid : processes()) {
    const std::string arguments = procFile(fs::path("/proc") / std::to_string(pid) / "cmdline");
    if (arguments.compare(0, arguments.find('\0'), name) == 0) return pid;
  }
  return -1;
}
