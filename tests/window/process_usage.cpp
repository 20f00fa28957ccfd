/*
 * Reads a process's costs from text files under /proc, opened afresh at each call, so the three
 * readers share no state. A file that does not open gives zeros, not an error.
 */
#include "process_usage.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Fields of /proc/<pid>/stat, counted from 1 as in proc(5).
const int USER_FIELD = 14;
const int SYSTEM_FIELD = 15;
// The name in field 2 may hold spaces; the fields after it are counted from 3.
const int FIRST_FIELD_AFTER_NAME = 3;

std::string procFile(pid_t pid, const char *name) { return "/proc/" + std::to_string(pid) + "/" + name; }

}  // namespace

CpuTime cpuTime(pid_t pid) {
  std::ifstream file(procFile(pid, "stat"));
  std::string line;
  std::getline(file, line);
  // The name may itself hold brackets, so the last one ends it: in "7 (a) b) S 1" the fields
  // resume at S, number 3.
  const std::size_t nameEnd = line.rfind(')');
  if (nameEnd == std::string::npos) return CpuTime{};
  std::istringstream fields(line.substr(nameEnd + 1));
  std::string field;
  double user = 0.0, system = 0.0;
  for (int number = FIRST_FIELD_AFTER_NAME; number <= SYSTEM_FIELD && fields >> field; ++number) {
    if (number == USER_FIELD) user = std::stod(field);
    if (number == SYSTEM_FIELD) system = std::stod(field);
  }
  // The kernel counts in clock ticks: at 100 a second, 250 ticks are 2.5 s.
  const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
  return CpuTime{user / ticksPerSecond, system / ticksPerSecond};
}

double runQueueSeconds(pid_t pid) {
  const double nanosecond = 1e-9;
  const std::string main = std::to_string(pid);
  double waited = 0.0, mostBeside = 0.0;
  std::error_code error;
  for (const auto &task : std::filesystem::directory_iterator(procFile(pid, "task"), error)) {
    std::ifstream file(task.path() / "schedstat");
    long long running = 0, waiting = 0;
    // A thread may end between the listing and this read; it is then left out.
    if (!(file >> running >> waiting)) continue;
    const double seconds = static_cast<double>(waiting) * nanosecond;
    if (task.path().filename() == main)
      waited += seconds;
    else
      mostBeside = std::max(mostBeside, seconds);
  }
  // Main 2 s, others 1 s and 3 s: 5 s.
  return waited + mostBeside;
}

long peakMemoryKib(pid_t pid) {
  std::ifstream file(procFile(pid, "status"));
  std::string key;
  while (file >> key) {
    if (key == "VmHWM:") {
      long kib = 0;
      file >> kib;
      return kib;
    }
    // Drops the line's rest, so that the next word read is a key.
    file.ignore(1 << 16, '\n');
  }
  return 0;
}
