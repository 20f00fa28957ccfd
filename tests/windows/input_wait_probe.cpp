// Test tool for the Windows build under Wine: calls the Windows build's wait
// between ticks (src/platform/windows/input_wait.cpp) on a thread with a
// window, and writes how long each wait took to standard output, one
// "case=microseconds" a line:
//
//   input_wait_probe LONG IDLE...
//
// idle-N     for each IDLE, the shortest of IDLE_ROUNDS waits of N
//            microseconds with no message queued
// posted     a wait of LONG microseconds with a message posted, not yet
//            looked at
// peeked     the same once PeekMessage has looked at the message and left
//            it in the queue, as the toolkit's loop does
//
// Exits with 1 if it cannot make its window, 2 without its arguments.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/system.h"

namespace {

// The shortest of so many shows a wait cut short even on a busy machine,
// which can only make a wait longer.
constexpr int IDLE_ROUNDS = 20;

std::int64_t now() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return count.QuadPart * 1000000 / frequency.QuadPart;
}

std::int64_t timeToWait(std::int64_t micros) {
  const std::int64_t start = now();
  waitForInput(micros);
  return now() - start;
}

void report(const std::string &line) {
  DWORD written = 0;
  const std::string text = line + "\n";
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void takeAll() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) return 2;
  const std::int64_t longWait = std::stoll(argv[1]);
  // A window only for messages, on this thread's queue.
  const HWND window =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  if (window == nullptr) return 1;
  takeAll();

  for (int i = 2; i < argc; ++i) {
    const std::int64_t micros = std::stoll(argv[i]);
    std::int64_t shortest = longWait;
    for (int round = 0; round < IDLE_ROUNDS; ++round) shortest = std::min(shortest, timeToWait(micros));
    report("idle-" + std::to_string(micros) + "=" + std::to_string(shortest));
  }

  PostMessageW(window, WM_APP, 0, 0);
  report("posted=" + std::to_string(timeToWait(longWait)));
  takeAll();

  PostMessageW(window, WM_APP, 0, 0);
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  report("peeked=" + std::to_string(timeToWait(longWait)));
  takeAll();
  DestroyWindow(window);
  return 0;
}
