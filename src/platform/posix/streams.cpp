#include "platform/posix/streams.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

const char NOWHERE[] = "/dev/null";

bool isOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

}  // namespace

// In ascending order, so each open takes the very number that was missing.
// The new descriptor is the stream itself and stays open for the whole run.
void fillClosedStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    // cppcheck-suppress leakReturnValNotUsed
    if (!isOpen(fd)) open(NOWHERE, fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
}

void ignoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }
