// The console behind the game's seam: the page's console panel. Standard
// output would hold back text without a line break, and a clear is the
// panel emptied.

#include <emscripten/emscripten.h>

#include <string>

#include "game/platform.h"
#include "platform/system.h"

namespace {

// The panel's id is the page's (index.html). Like a terminal, it shows the
// latest lines when the text outgrows it.
EM_JS(void, appendToPanel, (const char *text), {
  const panel = document.getElementById("console");
  panel.append(UTF8ToString(text));
  panel.scrollTop = panel.scrollHeight;
});

EM_JS(void, emptyPanel, (), { document.getElementById("console").textContent = ""; });

}  // namespace

void writeConsole(const std::string &text) { appendToPanel(text.c_str()); }

void consoleClear() { emptyPanel(); }
