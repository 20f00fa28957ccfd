/*
 * Matches console text against the score lines expected for 1, 2, 3 and so on, either raw or as a
 * screen shows them, and gets a terminal's clear sequence from tput.
 */
#include "console_lines.h"

#include <cstdio>
#include <functional>

std::string shownAs(const std::string &written) { return ConsoleScreen::shownAs(written); }

namespace {

ScoreLines readLines(const std::string &text, std::size_t from, const std::function<std::string(int)> &line) {
  ScoreLines lines{0, from};
  for (;;) {
    const std::string next = line(lines.last + 1);
    // An empty expected line would match for ever; a `from` beyond the text's end makes compare
    // throw.
    if (text.compare(lines.end, next.size(), next) != 0) return lines;
    lines.end += next.size();
    ++lines.last;
  }
}

}  // namespace

ScoreLines readScoreLines(const std::string &console, std::size_t from, const std::string &clear) {
  return readLines(console, from, [&](int score) { return clear + scoreLine(score); });
}

ScoreLines readShownScoreLines(const std::string &shown, std::size_t from) {
  return readLines(shown, from, [](int score) { return CLEARED + shownAs(scoreLine(score)); });
}

// Empty text counts as a start too.
bool startsPart(const std::string &text, const std::string &whole) {
  return text.size() <= whole.size() && whole.compare(0, text.size(), text) == 0;
}

// tput's -x leaves out the extra clearing of the scrollback, which is not
// part of the terminal's own clear.
std::string clearSequence(const std::string &term) {
  const std::string command = "tput -x -T " + term + " clear";
  FILE *output = popen(command.c_str(), "r");
  if (output == nullptr) return "";
  std::string sequence;
  char buffer[64];
  for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, output)) > 0;)
    sequence.append(buffer, count);
  // If tput fails, whatever it had already written is dropped.
  return pclose(output) == 0 ? sequence : "";
}
