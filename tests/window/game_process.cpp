/*
 * Runs the game in a child on a pseudo-terminal of 24 rows and 80 columns and collects what it
 * writes. The child sets up its streams and environment and then becomes the game; the parent
 * keeps the reading ends, non-blocking. Output moves on when a caller asks: console() drains
 * terminal and pipe and feeds the new bytes to the screen model, and the waits poll through it.
 * The exit status is kept once known, so the child is reaped once.
 */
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
    case Stream::Pipe:
      // The copy made by dup2 lacks close-on-exec, so it outlives the exec while the pipe's
      // original ends close.
      dup2(pipeWriter, fd);
      return;
  }
}

// Under Wine the run's variables come first, so a test can still override them.
[[noreturn]] void runGame(const GameOptions &options, const WineRun *wine, int errorsFd, int pipeWriter) {
  // This must come before the redirections, while descriptor 1 is still the terminal. The errors
  // pipe is put in place before them too, so a stream chosen for standard error replaces it.
  passBytesThrough(STDOUT_FILENO);
  if (errorsFd >= 0) dup2(errorsFd, STDERR_FILENO);
  redirect(STDIN_FILENO, options.input, pipeWriter);
  redirect(STDOUT_FILENO, options.output, pipeWriter);
  redirect(STDERR_FILENO, options.error, pipeWriter);
  setOrUnset("DISPLAY", options.display);
  setOrUnset("TERM", options.term);
  if (wine != nullptr)
    for (const auto &[name, value] : wine->environment()) setenv(name.c_str(), value.c_str(), 1);
  for (const auto &[name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);

  std::vector<std::string> words = options.prefix;
  if (wine != nullptr) {
    const auto command = WineRun::command(options.binary, options.arguments, options.wineConsole);
    words.insert(words.end(), command.begin(), command.end());
  } else {
    words.push_back(options.binary);
    words.insert(words.end(), options.arguments.begin(), options.arguments.end());
  }
  // The pointers lead into the strings of `words`, which must not change from here until the exec.
  std::vector<const char *> argv;
  argv.reserve(words.size() + 1);
  // cppcheck-suppress useStlAlgorithm ; plainer than std::transform into a back_inserter
  for (const std::string &word : words) argv.push_back(word.c_str());
  argv.push_back(nullptr);
  execvp(argv[0], const_cast<char *const *>(argv.data()));
  // Reached when the exec fails. _exit skips the exit handlers and buffered output inherited from
  // the parent; 127 is the shell's status for a command not found.
  _exit(127);
}

// Appends whatever `fd` has ready, up to `most` bytes; never blocks.
// Returns how many it took.
std::size_t drain(int fd, std::string &into, std::size_t most = SIZE_MAX) {
  if (fd < 0) return 0;
  char buffer[4096];
  std::size_t taken = 0;
  while (taken < most) {
    // Not blocking relies on the descriptor being set so beforehand. With `most` at 5000, the
    // first read asks for 4096 bytes and, if it gets them, the next for 904.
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

GameProcess::GameProcess(const GameOptions &options) : binary_(options.binary) {
  // Refused before any pipe or process exists, so nothing needs undoing.
  if (options.input == Stream::ShortPipe || options.error == Stream::ShortPipe ||
      options.input == Stream::Pipe || options.error == Stream::Pipe)
    throw std::invalid_argument("game: the pipes are for standard output only");
  if (isWindowsProgram(options.binary)) {
    if (access(options.binary.c_str(), R_OK) != 0) throw std::runtime_error("no game at " + options.binary);
    wine_ = std::make_unique<WineRun>(sharedPrefix(options.binary), options.wineSettings);
  }
  const bool piped = options.output == Stream::ShortPipe || options.output == Stream::Pipe;
  int outputPipe[2] = {-1, -1};
  if (piped && pipe2(outputPipe, O_CLOEXEC) != 0) throw std::runtime_error("game: no pipe");
  int errorsPipe[2] = {-1, -1};
  if (!options.stderrOnConsole && pipe(errorsPipe) != 0) throw std::runtime_error("game: no pipe");
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 80;
  // Taken before the fork, as getpid() in the child would give the child's own number.
  const pid_t parent = getpid();
  pid_ = forkpty(&consoleFd_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    endWithParent(parent);
    if (errorsPipe[0] >= 0) close(errorsPipe[0]);
    runGame(options, wine_.get(), errorsPipe[1], outputPipe[1]);
  }
  // The parent gives up its writing ends; while it held them, the pipes would not reach end of
  // file after the game had gone.
  if (errorsPipe[1] >= 0) close(errorsPipe[1]);
  if (outputPipe[1] >= 0) close(outputPipe[1]);
  errorsFd_ = errorsPipe[0];
  pipeFd_ = outputPipe[0];
  pipeLeft_ = options.output == Stream::Pipe ? SIZE_MAX : options.pipeBytes;
  if (pid_ < 0) {
    if (errorsFd_ >= 0) close(errorsFd_);
    if (pipeFd_ >= 0) close(pipeFd_);
    throw std::runtime_error("game: forkpty failed");
  }
  closeOnExecNonBlocking(consoleFd_);
  if (errorsFd_ >= 0) closeOnExecNonBlocking(errorsFd_);
  if (pipeFd_ >= 0) closeOnExecNonBlocking(pipeFd_);
  // A short pipe of 0 bytes is closed here, before the constructor returns, without waiting for a
  // first call of console().
  readPipe();
}

GameProcess::~GameProcess() {
  // Stopping still reads the last output, so the descriptors are closed after it.
  stop();
  if (consoleFd_ >= 0) close(consoleFd_);
  if (errorsFd_ >= 0) close(errorsFd_);
  if (pipeFd_ >= 0) close(pipeFd_);
}

void GameProcess::readPipe() {
  if (pipeFd_ < 0) return;
  // With 10 bytes to take and 4 written, 6 remain and the pipe stays open. Once 25 have been
  // written, the rest of the 10 are taken, the count reaches 0 and the reading end closes, so
  // later writes by the game fail.
  pipeLeft_ -= drain(pipeFd_, console_, pipeLeft_);
  if (pipeLeft_ > 0) return;
  close(pipeFd_);
  pipeFd_ = -1;
}

const std::string &GameProcess::console() {
  const std::size_t before = console_.size();
  drain(consoleFd_, console_);
  readPipe();
  // The screen model keeps its state between calls, so it gets each byte once: just those added
  // since `before`, the terminal's ahead of the pipe's.
  if (console_.size() > before) screen_.feed(console_.substr(before));
  return console_;
}

pid_t GameProcess::gamePid() const { return wine_ ? wine_->processOf(binary_) : pid_; }

const std::string &GameProcess::shown() {
  console();
  return screen_.transcript();
}

// Without a pipe of its own for standard error the descriptor is -1, drain takes nothing and the
// text stays empty.
const std::string &GameProcess::errors() {
  drain(errorsFd_, errors_);
  return errors_;
}

bool GameProcess::waitForConsole(const std::string &text, std::chrono::milliseconds timeout,
                                 std::size_t from) {
  // `from` may lie beyond what has been written so far: find then reports no match and the wait
  // goes on.
  return waitUntil([&] { return console().find(text, from) != std::string::npos; }, timeout);
}

bool GameProcess::waitForShown(const std::string &text, std::chrono::milliseconds timeout, std::size_t from) {
  // Here `from` counts in the transcript, not in the raw bytes of console(), so offsets of the two
  // must not be mixed.
  const std::string expected = ConsoleScreen::shownAs(text);
  return waitUntil([&] { return shown().find(expected, from) != std::string::npos; }, timeout);
}

void GameProcess::type(const std::string &keys) {
  // A partly accepted write throws as well, and so does typing after hangUp(), when the descriptor
  // is -1.
  if (write(consoleFd_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
    throw std::runtime_error("game: the terminal takes no keys");
}

void GameProcess::hangUp() {
  // Output still pending is collected first, since closing the terminal discards it. The -1 then
  // keeps later drains and the destructor off a number that may have been given out again.
  console();
  close(consoleFd_);
  consoleFd_ = -1;
}

std::optional<ExitStatus> GameProcess::waitForExit(std::chrono::milliseconds timeout) {
  // A status already held means the child is reaped; its pid may since belong to another process
  // and must not be waited for again.
  if (!status_) status_ = reapChild(pid_, timeout);
  // What it wrote last is still in the terminal after it has gone.
  console();
  errors();
  return status_;
}

ExitStatus GameProcess::stop() {
  // After a successful waitForExit() no signal is sent, and the status kept from then is returned.
  if (!status_) status_ = endChild(pid_);
  console();
  errors();
  return *status_;
}
