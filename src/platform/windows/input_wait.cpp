#include <windows.h>

#include "platform/system.h"
#include "platform/ticks.h"

// Wakes at the timeout, at the latest, or as soon as the thread's message
// queue holds input, also input it has already looked at but not taken; the
// toolkit takes it in its next round. The timeout is in whole milliseconds,
// rounded up, so the wait reaches the next tick.
void waitForInput(std::int64_t micros) {
  if (micros <= 0) return;
  const DWORD millis = static_cast<DWORD>((micros + MICROS_PER_MILLI - 1) / MICROS_PER_MILLI);
  // cppcheck-suppress nullPointer ; a count of 0 handles: the array is never read
  MsgWaitForMultipleObjectsEx(0, nullptr, millis, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}
