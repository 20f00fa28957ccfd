#pragma once

// Reading the game's messages (console_messages.h) back out of its console:
// the bytes as written, or the transcript of what the terminal showed.

#include <cstddef>
#include <string>

#include "console_messages.h"
#include "console_screen.h"

// How `written` appears in the transcript of what the terminal shows.
std::string shownAs(const std::string &written);
constexpr char CLEARED = ConsoleScreen::CLEARED;

// Score lines from `from` on, each on a freshly cleared screen and counting
// up from 1: the last score read and where the lines end. In the console's
// bytes with the terminal's clear sequence, or in the transcript of what
// the terminal showed, where CLEARED marks each clear.
struct ScoreLines {
  int last = 0;
  std::size_t end = 0;
};
ScoreLines readScoreLines(const std::string &console, std::size_t from, const std::string &clear);
ScoreLines readShownScoreLines(const std::string &shown, std::size_t from);

// Whether `text` is a start of `whole`, maybe all of it.
bool startsPart(const std::string &text, const std::string &whole);

// The bytes that clear the screen of a terminal of type `term`, as its
// terminal description gives them.
std::string clearSequence(const std::string &term);
