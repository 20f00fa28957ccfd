// The console's messages, formatted to their full length before they are
// written, so that each system can write one in one piece.

#include <cstdarg>
#include <cstdio>
#include <string>

#include "game/platform.h"
#include "platform/system.h"

void consolePrint(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list measuring;
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  std::string text(length > 0 ? length : 0, '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  va_end(arguments);
  if (!text.empty()) writeConsole(text);
}
