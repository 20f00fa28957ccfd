// The console behind the game's seam: the page's console panel. Standard
// output would hold back text without a line break, and a clear is the
// panel emptied.

#include <emscripten/emscripten.h>

#include <string>

#include "game/platform.h"
#include "platform/system.h"

namespace {

// The panel's id is the page's (index.html).
EM_JS(void, appendToPanel, (const char *text),
      { document.getElementById("console").append(UTF8ToString(text)); });

EM_JS(void, emptyPanel, (), { document.getElementById("console").textContent = ""; });

}  // namespace

void writeConsole(const std::string &text) { appendToPanel(text.c_str()); }

void consoleClear() { emptyPanel(); }
