#pragma once

#include <sys/types.h>

// What a process has cost so far, read from /proc.
struct CpuTime {
  double user = 0.0;    // seconds, all threads
  double system = 0.0;  // seconds, all threads
  double total() const { return user + system; }
};

CpuTime cpuTime(pid_t pid);

// How long the process's main thread, and the longest of its other threads,
// were ready to run but waited for a core (/proc/<pid>/task/*/schedstat),
// in seconds. Threads that work side by side, as a renderer's do, wait side
// by side: the one that waited longest stands for them all.
double runQueueSeconds(pid_t pid);

// The most resident memory the process has had (VmHWM), in KiB; 0 if unknown.
long peakMemoryKib(pid_t pid);
