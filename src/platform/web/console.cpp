// The console behind the game's seam: the page's console panel. Standard
// output would hold back text without a line break, and a clear is the
// panel emptied.

#include <emscripten/emscripten.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "game/platform.h"

namespace {

// The panel's id is the page's (index.html).
EM_JS(void, appendToPanel, (const char *text),
      { document.getElementById("console").append(UTF8ToString(text)); });

EM_JS(void, emptyPanel, (), { document.getElementById("console").textContent = ""; });

}  // namespace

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
  appendToPanel(text.c_str());
}

void consoleClear() { emptyPanel(); }
