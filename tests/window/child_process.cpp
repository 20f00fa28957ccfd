#include "child_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "wait_until.h"

namespace {

ExitStatus statusOf(int raw) {
  ExitStatus status;
  status.exited = WIFEXITED(raw);
  if (status.exited) status.code = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) status.signal = WTERMSIG(raw);
  return status;
}

}  // namespace

std::string ExitStatus::describe() const {
  return exited ? "exit " + std::to_string(code) : "signal " + std::to_string(signal);
}

void endWithParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The parent may have gone before the request was made.
  if (getppid() != parent) _exit(1);
}

std::optional<ExitStatus> reapChild(pid_t pid, std::chrono::milliseconds timeout) {
  std::optional<ExitStatus> result;
  waitUntil(
      [&] {
        int raw = 0;
        const pid_t reaped = waitpid(pid, &raw, WNOHANG);
        if (reaped == pid) result = statusOf(raw);
        // Someone else reaped it, or it never was our child: nothing to wait for.
        if (reaped < 0) result = ExitStatus{};
        return result.has_value();
      },
      timeout);
  return result;
}

ExitStatus endChild(pid_t pid, std::chrono::milliseconds grace) {
  kill(pid, SIGTERM);
  if (auto status = reapChild(pid, grace)) return *status;
  kill(pid, SIGKILL);
  return reapChild(pid, grace).value_or(ExitStatus{});
}
