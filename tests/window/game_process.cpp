#include "game_process.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// Raw bytes out, as a terminal emulator would receive them.
void passBytesThrough(int fd) {
  termios settings{};
  tcgetattr(fd, &settings);
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST | ONLCR);
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
  tcsetattr(fd, TCSANOW, &settings);
}

void setOrUnset(const char *name, const std::string &value) {
  if (value.empty())
    unsetenv(name);
  else
    setenv(name, value.c_str(), 1);
}

// Under Wine the run's variables come first, so a test can still override them.
[[noreturn]] void runGame(const GameOptions &options, const WineRun *wine, int errorsFd) {
  passBytesThrough(STDOUT_FILENO);
  if (errorsFd >= 0) dup2(errorsFd, STDERR_FILENO);
  setOrUnset("DISPLAY", options.display);
  setOrUnset("TERM", options.term);
  if (wine != nullptr)
    for (const auto &[name, value] : wine->environment()) setenv(name.c_str(), value.c_str(), 1);
  for (const auto &[name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);

  std::vector<std::string> words = options.prefix;
  if (wine != nullptr) {
    const auto command = WineRun::command(options.binary, options.arguments);
    words.insert(words.end(), command.begin(), command.end());
  } else {
    words.push_back(options.binary);
    words.insert(words.end(), options.arguments.begin(), options.arguments.end());
  }
  std::vector<const char *> argv;
  for (const std::string &word : words) argv.push_back(word.c_str());
  argv.push_back(nullptr);
  execvp(argv[0], const_cast<char *const *>(argv.data()));
  _exit(127);
}

// Appends whatever `fd` has ready; never blocks.
void drain(int fd, std::string &into) {
  if (fd < 0) return;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) return;  // nothing pending, or the writer has gone
    into.append(buffer, static_cast<std::size_t>(count));
  }
}

void closeOnExecNonBlocking(int fd) {
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

}  // namespace

GameProcess::GameProcess(const GameOptions &options) {
  if (isWindowsProgram(options.binary)) wine_ = std::make_unique<WineRun>(sharedPrefix(options.binary));
  int errorsPipe[2] = {-1, -1};
  if (!options.stderrOnConsole && pipe(errorsPipe) != 0) throw std::runtime_error("game: no pipe");
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 80;
  const pid_t parent = getpid();
  pid_ = forkpty(&consoleFd_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    endWithParent(parent);
    if (errorsPipe[0] >= 0) close(errorsPipe[0]);
    runGame(options, wine_.get(), errorsPipe[1]);
  }
  if (errorsPipe[1] >= 0) close(errorsPipe[1]);
  errorsFd_ = errorsPipe[0];
  if (pid_ < 0) {
    if (errorsFd_ >= 0) close(errorsFd_);
    throw std::runtime_error("game: forkpty failed");
  }
  closeOnExecNonBlocking(consoleFd_);
  if (errorsFd_ >= 0) closeOnExecNonBlocking(errorsFd_);
}

GameProcess::~GameProcess() {
  stop();
  close(consoleFd_);
  if (errorsFd_ >= 0) close(errorsFd_);
}

const std::string &GameProcess::console() {
  const std::size_t before = console_.size();
  drain(consoleFd_, console_);
  if (console_.size() > before) screen_.feed(console_.substr(before));
  return console_;
}

const std::string &GameProcess::shown() {
  console();
  return screen_.transcript();
}

const std::string &GameProcess::errors() {
  drain(errorsFd_, errors_);
  return errors_;
}

bool GameProcess::waitForConsole(const std::string &text, std::chrono::milliseconds timeout,
                                 std::size_t from) {
  return waitUntil([&] { return console().find(text, from) != std::string::npos; }, timeout);
}

bool GameProcess::waitForShown(const std::string &text, std::chrono::milliseconds timeout, std::size_t from) {
  const std::string expected = ConsoleScreen::shownAs(text);
  return waitUntil([&] { return shown().find(expected, from) != std::string::npos; }, timeout);
}

std::optional<ExitStatus> GameProcess::waitForExit(std::chrono::milliseconds timeout) {
  if (!status_) status_ = reapChild(pid_, timeout);
  // What it wrote last is still in the terminal after it has gone.
  console();
  errors();
  return status_;
}

ExitStatus GameProcess::stop() {
  if (!status_) status_ = endChild(pid_);
  console();
  errors();
  return *status_;
}
