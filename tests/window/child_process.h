#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

// How a child process ended.
struct ExitStatus {
  bool exited = false;  // true: ended by exit with `code`; false: killed by `signal`
  int code = 0;
  int signal = 0;
  std::string describe() const;  // "exit 1", "signal 15"
};

// Called in a freshly forked child: it gets SIGTERM when the test program
// goes, so a test killed for taking too long leaves nothing running.
void endWithParent(pid_t parent);

// Reaps the child `pid` if it ends within `timeout`.
std::optional<ExitStatus> reapChild(pid_t pid, std::chrono::milliseconds timeout);

// Ends the child `pid`: SIGTERM, then SIGKILL if it is still there after
// `grace`. Only ever this one process, by its id. Returns how it ended.
ExitStatus endChild(pid_t pid, std::chrono::milliseconds grace = std::chrono::milliseconds(5000));
