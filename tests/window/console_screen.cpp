/*
 * Plays console bytes into a libvterm terminal and records how its screen changes. feed() cuts the
 * bytes at cursor-home and cursor-shown sequences, write() passes each piece to libvterm, and
 * read() compares the screen's text with last_ and adds the difference to the transcript. The
 * start of such a sequence at the end of one feed() waits in pending_, so it is still recognised
 * when the next call brings the rest.
 */
#include "console_screen.h"

#include <vterm.h>

#include <algorithm>
#include <vector>

namespace {

const std::string CURSOR_HOME = "\033[H";
const std::string CURSOR_SHOWN = "\033[?25h";

int onProperty(VTermProp property, VTermValue *value, void *user) {
  if (property == VTERM_PROP_CURSORVISIBLE) *static_cast<bool *>(user) = value->boolean != 0;
  return 1;
}

// Filled by position: the fourth member is the one for terminal properties. libvterm keeps the
// pointer to this table, so it has to outlive every terminal.
const VTermScreenCallbacks CALLBACKS = {nullptr, nullptr, nullptr, onProperty,
                                        nullptr, nullptr, nullptr, nullptr};

std::string withoutTrailingBlanks(std::string line) {
  // For a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // line goes.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace

ConsoleScreen::ConsoleScreen(int rows, int columns) : rows_(rows), columns_(columns) {
  terminal_ = vterm_new(rows, columns);
  vterm_set_utf8(terminal_, 1);
  screen_ = vterm_obtain_screen(terminal_);
  // libvterm holds the address of cursorVisible_ from here on, which ties the terminal to this
  // very object.
  vterm_screen_set_callbacks(screen_, &CALLBACKS, &cursorVisible_);
  vterm_screen_reset(screen_, 1);
}

ConsoleScreen::~ConsoleScreen() { vterm_free(terminal_); }

std::string ConsoleScreen::text() const {
  std::vector<std::string> rows(static_cast<std::size_t>(rows_));
  int last = -1;
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
      const uint32_t c = cell.chars[0];
      rows[row] += c == 0 ? ' ' : c < 128 ? static_cast<char>(c) : '?';
    }
    rows[row] = withoutTrailingBlanks(rows[row]);
    if (!rows[row].empty()) last = row;
  }
  if (last < 0) return "";
  std::string text;
  for (int row = 0; row <= last; ++row) text += (row > 0 ? "\n" : "") + rows[row];
  VTermPos cursor{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &cursor);
  // With "A" on row 0 and the cursor on row 2 the text is "A\n\n".
  for (int row = last; row < cursor.row; ++row) text += '\n';
  return text;
}

void ConsoleScreen::read() {
  const std::string now = text();
  if (now == last_) return;
  // From "1\n" to "1\n2\n" only "2\n" is added. An empty last_ is a start of everything, so text
  // on a blank screen is added without another CLEARED.
  if (now.compare(0, last_.size(), last_) == 0)
    transcript_ += now.substr(last_.size());
  else
    transcript_ += CLEARED + now;
  last_ = now;
}

void ConsoleScreen::write(const std::string &bytes) {
  std::string translated;
  for (char c : bytes) {
    if (c == '\n') translated += '\r';
    translated += c;
  }
  vterm_input_write(terminal_, translated.data(), translated.size());
}

void ConsoleScreen::feed(const std::string &bytes) {
  const std::string all = pending_ + bytes;
  std::size_t done = 0, search = 0;
  for (;;) {
    const std::size_t home = all.find(CURSOR_HOME, search);
    std::size_t shown = all.find(CURSOR_SHOWN, search);
    // Only a found position may be moved past its sequence: npos plus the size would wrap to a
    // small number and win the min below.
    if (shown != std::string::npos) shown += CURSOR_SHOWN.size();
    const std::size_t split = std::min(home, shown);
    if (split == std::string::npos) break;
    write(all.substr(done, split - done));
    done = split;
    read();
    // A cursor-home stays unwritten at `done`, so the search must step past its first byte or it
    // would find the same one for ever. The other split already lies behind its sequence.
    search = split == home ? home + 1 : split;
  }
  // What may be the start of either, at the very end, waits for the rest.
  std::size_t keep = all.size();
  const std::size_t escape = all.rfind('\033');
  if (escape != std::string::npos && escape >= done) {
    // A tail of "\033[" could become either sequence and is held back; "\033[2J" can become
    // neither and is written at once.
    const std::string tail = all.substr(escape);
    if (CURSOR_HOME.compare(0, tail.size(), tail) == 0 || CURSOR_SHOWN.compare(0, tail.size(), tail) == 0)
      keep = escape;
  }
  write(all.substr(done, keep - done));
  pending_ = all.substr(keep);
  if (cursorVisible_) read();
}

std::string ConsoleScreen::shownAs(const std::string &written) {
  std::string shown;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = written.find('\n', start);
    shown += withoutTrailingBlanks(written.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return shown;
    shown += '\n';
    start = end + 1;
  }
}
