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
[[noreturn]] void runGame(const GameOptions &options, const WineRun *wine, int outputFd, int errorsFd) {
  passBytesThrough(STDOUT_FILENO);
  if (outputFd >= 0) {
    dup2(outputFd, STDOUT_FILENO);
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
  }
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
  argv.reserve(words.size() + 1);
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

GameProcess::GameProcess(const GameOptions &options) : binary_(options.binary) {
  if (isWindowsProgram(options.binary)) {
    if (access(options.binary.c_str(), R_OK) != 0) throw std::runtime_error("no game at " + options.binary);
    wine_ = std::make_unique<WineRun>(sharedPrefix(options.binary));
  }
  int errorsPipe[2] = {-1, -1}, outputPipe[2] = {-1, -1};
  if ((!options.stderrOnConsole && pipe(errorsPipe) != 0) || (options.outputOnPipe && pipe(outputPipe) != 0))
    throw std::runtime_error("game: no pipe");
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 80;
  const pid_t parent = getpid();
  pid_ = forkpty(&terminalFd_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    endWithParent(parent);
    for (int unused : {errorsPipe[0], outputPipe[0]})
      if (unused >= 0) close(unused);
    runGame(options, wine_.get(), outputPipe[1], errorsPipe[1]);
  }
  for (int theirs : {errorsPipe[1], outputPipe[1]})
    if (theirs >= 0) close(theirs);
  errorsFd_ = errorsPipe[0];
  consoleFd_ = options.outputOnPipe ? outputPipe[0] : terminalFd_;
  if (pid_ < 0) {
    for (int ours : {errorsPipe[0], outputPipe[0]})
      if (ours >= 0) close(ours);
    throw std::runtime_error("game: forkpty failed");
  }
  for (int ours : {terminalFd_, errorsFd_, outputPipe[0]})
    if (ours >= 0) closeOnExecNonBlocking(ours);
}

GameProcess::~GameProcess() {
  stop();
  if (consoleFd_ != terminalFd_) close(consoleFd_);
  close(terminalFd_);
  if (errorsFd_ >= 0) close(errorsFd_);
}

const std::string &GameProcess::console() {
  const std::size_t before = console_.size();
  drain(consoleFd_, console_);
  if (console_.size() > before) screen_.feed(console_.substr(before));
  return console_;
}

pid_t GameProcess::gamePid() const { return wine_ ? wine_->processOf(binary_) : pid_; }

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
