#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

// A console message formatted to its full length, so that each system can
// write it in one piece.
inline std::string formatText(const char *format, va_list arguments) {
  va_list measuring;
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  std::string text(length > 0 ? length : 0, '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  return text;
}
