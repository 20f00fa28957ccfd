#pragma once

#include <string>

struct VTerm;
struct VTermScreen;

// What a terminal shows of a console's bytes, as libvterm draws them, and a
// transcript of it that does not depend on how the bytes drew it: a
// terminal that redraws its own copy of the screen (Wine's console) and one
// that gets the game's bytes as written give the same transcript.
//
// The transcript grows by what each new screen adds to the last one. A
// screen that is not the last one with more added (the console was
// cleared, or whatever came was not text added at the cursor) starts with
// CLEARED and then its whole text. A screen's text is its rows down to the
// last one with something on it, each without its trailing blanks, joined
// by "\n", and one "\n" more for each row the cursor stands below them; an
// empty screen is "". Screens are read whenever the bytes so far are whole:
// before each cursor-home (where clears and redraws begin), after each
// showing of the cursor (where a redraw ends) and at the end of the bytes
// fed, unless the cursor is hidden there (a redraw is still going on).
class ConsoleScreen {
 public:
  static constexpr char CLEARED = '\f';

  explicit ConsoleScreen(int rows = 24, int columns = 80);
  ~ConsoleScreen();
  ConsoleScreen(const ConsoleScreen &) = delete;
  ConsoleScreen &operator=(const ConsoleScreen &) = delete;

  // The next bytes the console received. A line feed also returns the
  // cursor to the line's start, as a terminal's line discipline has it.
  void feed(const std::string &bytes);
  const std::string &transcript() const { return transcript_; }
  // The text of the screen as it stands.
  std::string text() const;

  // How `written` (console text with line breaks) appears in a transcript:
  // without the blanks at the ends of its lines.
  static std::string shownAs(const std::string &written);

 private:
  void write(const std::string &bytes);
  void read();

  VTerm *terminal_ = nullptr;
  VTermScreen *screen_ = nullptr;
  int rows_, columns_;
  bool cursorVisible_ = true;
  std::string pending_;  // bytes that may begin a sequence the split looks for
  std::string last_;
  std::string transcript_;
};
