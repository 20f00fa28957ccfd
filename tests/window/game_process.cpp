#include "game_process.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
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

// Points `fd`, the terminal until now, where `stream` says. /dev/full is
// opened close-on-exec, so only its copy on `fd` stays, even when the open
// took a number just closed for another stream.
void redirect(int fd, Stream stream, int pipeWriter) {
  switch (stream) {
    case Stream::Console:
      return;
    case Stream::Closed:
      close(fd);
      return;
    case Stream::Full:
      dup2(open("/dev/full", O_WRONLY | O_CLOEXEC), fd);
      return;
    case Stream::ShortPipe:
      dup2(pipeWriter, fd);
      return;
  }
}

[[noreturn]] void runGame(const GameOptions &options, int errorsFd, int pipeWriter) {
  passBytesThrough(STDOUT_FILENO);
  if (errorsFd >= 0) dup2(errorsFd, STDERR_FILENO);
  redirect(STDIN_FILENO, options.input, pipeWriter);
  redirect(STDOUT_FILENO, options.output, pipeWriter);
  redirect(STDERR_FILENO, options.error, pipeWriter);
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

// Appends whatever `fd` has ready, up to `most` bytes; never blocks.
// Returns how many it took.
std::size_t drain(int fd, std::string &into, std::size_t most = SIZE_MAX) {
  if (fd < 0) return 0;
  char buffer[4096];
  std::size_t taken = 0;
  while (taken < most) {
    const ssize_t count = read(fd, buffer, std::min(sizeof buffer, most - taken));
    if (count <= 0) break;  // nothing pending, or the writer has gone
    into.append(buffer, static_cast<std::size_t>(count));
    taken += static_cast<std::size_t>(count);
  }
  return taken;
}

void closeOnExecNonBlocking(int fd) {
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

}  // namespace

GameProcess::GameProcess(const GameOptions &options) {
  if (options.input == Stream::ShortPipe || options.error == Stream::ShortPipe)
    throw std::invalid_argument("game: the short pipe is for standard output only");
  int shortPipe[2] = {-1, -1};
  if (options.output == Stream::ShortPipe && pipe2(shortPipe, O_CLOEXEC) != 0)
    throw std::runtime_error("game: no pipe");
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
    runGame(options, errorsPipe[1], shortPipe[1]);
  }
  if (errorsPipe[1] >= 0) close(errorsPipe[1]);
  if (shortPipe[1] >= 0) close(shortPipe[1]);
  errorsFd_ = errorsPipe[0];
  pipeFd_ = shortPipe[0];
  pipeLeft_ = options.pipeBytes;
  if (pid_ < 0) {
    if (errorsFd_ >= 0) close(errorsFd_);
    if (pipeFd_ >= 0) close(pipeFd_);
    throw std::runtime_error("game: forkpty failed");
  }
  closeOnExecNonBlocking(consoleFd_);
  if (errorsFd_ >= 0) closeOnExecNonBlocking(errorsFd_);
  if (pipeFd_ >= 0) closeOnExecNonBlocking(pipeFd_);
  readShortPipe();
}

GameProcess::~GameProcess() {
  stop();
  close(consoleFd_);
  if (errorsFd_ >= 0) close(errorsFd_);
  if (pipeFd_ >= 0) close(pipeFd_);
}

void GameProcess::readShortPipe() {
  if (pipeFd_ < 0) return;
  pipeLeft_ -= drain(pipeFd_, console_, pipeLeft_);
  if (pipeLeft_ > 0) return;
  close(pipeFd_);
  pipeFd_ = -1;
}

const std::string &GameProcess::console() {
  drain(consoleFd_, console_);
  readShortPipe();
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
