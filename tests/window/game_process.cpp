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

[[noreturn]] void runGame(const GameOptions &options, int errorsFd) {
  passBytesThrough(STDOUT_FILENO);
  if (errorsFd >= 0) dup2(errorsFd, STDERR_FILENO);
  setOrUnset("DISPLAY", options.display);
  setOrUnset("TERM", options.term);
  for (const auto &[name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);

  std::vector<const char *> argv;
  for (const std::string &word : options.prefix) argv.push_back(word.c_str());
  argv.push_back(options.binary.c_str());
  for (const std::string &word : options.arguments) argv.push_back(word.c_str());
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
    runGame(options, errorsPipe[1]);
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
  drain(consoleFd_, console_);
  return console_;
}

const std::string &GameProcess::errors() {
  drain(errorsFd_, errors_);
  return errors_;
}

bool GameProcess::waitForConsole(const std::string &text, std::chrono::milliseconds timeout,
                                 std::size_t from) {
  return waitUntil([&] { return console().find(text, from) != std::string::npos; }, timeout);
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
