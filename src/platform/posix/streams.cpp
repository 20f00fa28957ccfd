#include "platform/posix/streams.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

const char NOWHERE[] = "/dev/null";

bool isOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

// Noted at start-up: a terminal that has hung up no longer says it is one.
bool wasOnTerminal[STDERR_FILENO + 1] = {};

void leaveTerminal(int) {
  const int saved = errno;
  const int nowhere = open(NOWHERE, O_RDWR);
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    if (wasOnTerminal[fd]) dup2(nowhere, fd);
  close(nowhere);
  errno = saved;
}

}  // namespace

// In ascending order, so each open takes the very number that was missing.
// The new descriptor is the stream itself and stays open for the whole run.
void fillClosedStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    // cppcheck-suppress leakReturnValNotUsed
    if (!isOpen(fd)) open(NOWHERE, fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
}

void ignoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

void outliveTheTerminal() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) wasOnTerminal[fd] = isatty(fd) != 0;
  struct sigaction hangUp {};
  hangUp.sa_handler = leaveTerminal;
  hangUp.sa_flags = SA_RESTART;
  sigemptyset(&hangUp.sa_mask);
  sigaction(SIGHUP, &hangUp, nullptr);
}

bool onTerminal() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    if (isatty(fd)) return true;
  return false;
}
