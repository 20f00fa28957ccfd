/*
 * Starts a virtual X server as a child process and holds it for the lifetime of one object. The
 * constructor forks, the child turns into the server, and the parent blocks on a pipe until the
 * server reports its display number, which becomes the display name. The destructor ends the
 * child.
 */
#include "xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "child_process.h"

namespace {

// The server writes its display number and a line break to this pipe once
// it accepts clients.
std::string readDisplayNumber(int fd, std::chrono::milliseconds timeout) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (text.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return "";
    pollfd ready{fd, POLLIN, 0};
    // Zero (time is up) and -1 (such as an interrupting signal) both go back to the deadline check
    // above.
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[32];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) return "";  // the server has gone
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text.substr(0, text.find('\n'));
}

[[noreturn]] void runServer(int readyFd, const std::string &screen, const std::vector<std::string> &options) {
  const int quiet = open("/dev/null", O_RDWR);
  dup2(quiet, STDIN_FILENO);
  dup2(quiet, STDOUT_FILENO);
  dup2(quiet, STDERR_FILENO);
  const std::string fd = std::to_string(readyFd);
  std::vector<const char *> argv = {"Xvfb",     "-displayfd", fd.c_str(), "-nolisten",   "tcp",
                                    "-noreset", "-screen",    "0",        screen.c_str()};
  // cppcheck-suppress useStlAlgorithm ; plainer than std::transform into a back_inserter
  for (const std::string &option : options) argv.push_back(option.c_str());
  argv.push_back(nullptr);
  execvp(argv[0], const_cast<char *const *>(argv.data()));
  // Reached only if execvp fails. It skips the parent's exit handlers and closes the pipe, so the
  // parent reads end of file.
  _exit(127);
}

}  // namespace

Xvfb::Xvfb(int width, int height, int depth, std::chrono::milliseconds timeout,
           const std::vector<std::string> &options) {
  int ready[2];
  if (pipe(ready) != 0) throw std::runtime_error("Xvfb: no pipe");
  const std::string screen =
      std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
  // Taken before the fork, so the child gets the right pid even if its parent has already ended.
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    endWithParent(parent);
    close(ready[0]);
    runServer(ready[1], screen, options);
  }
  // While the parent held this end open, a dead server would not give end of file, and the read
  // would last until the timeout.
  close(ready[1]);
  const std::string number = pid_ > 0 ? readDisplayNumber(ready[0], timeout) : "";
  close(ready[0]);
  if (number.empty()) {
    // A constructor that throws never gets its destructor run, so the child has to be ended here.
    if (pid_ > 0) endChild(pid_);
    throw std::runtime_error("Xvfb did not start (is it installed?)");
  }
  display_ = ":" + number;
}

Xvfb::~Xvfb() { endChild(pid_); }
