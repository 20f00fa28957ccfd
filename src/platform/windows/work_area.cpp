/*
 * Turns the work-area edges Windows reports into a corner and a size.
 */
#include "platform/windows/work_area.h"

#include <windows.h>

ScreenRect workArea(int x, int y) {
  MONITORINFO monitor{};
  // GetMonitorInfoW fails unless the size is set beforehand.
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT &work = monitor.rcWork;
  return ScreenRect{work.left, work.top, work.right - work.left, work.bottom - work.top};
}
