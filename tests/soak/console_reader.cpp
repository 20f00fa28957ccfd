/*
 * Matches the transcript from its front against the two messages that may come next, both built
 * from the reader's counts. The same reader must therefore be passed from call to call, and its
 * scoreLines is not set back here when a new game starts.
 */
#include "console_reader.h"

#include "console_messages.h"
#include "fake_platform.h"

namespace {

bool startsWith(const std::string &text, std::size_t at, const std::string &prefix) {
  return text.compare(at, prefix.size(), prefix) == 0;
}

}  // namespace

std::string readConsole(ConsoleReader &reader, std::string &transcript) {
  std::size_t at = 0;
  std::string fault;
  while (at < transcript.size()) {
    const std::string nextLine = CLEAR_MARK + scoreLine(reader.scoreLines + 1);
    const std::string report = gameOverReport(reader.scoreLines);
    if (startsWith(transcript, at, nextLine)) {
      at += nextLine.size();
      ++reader.scoreLines;
    } else if (startsWith(transcript, at, report)) {
      at += report.size();
      ++reader.gameOvers;
    } else {
      fault = "console bytes that are neither score line " + std::to_string(reader.scoreLines + 1) +
              " nor the game-over report: \"" + transcript.substr(at, 80) + "\"";
      break;
    }
  }
  // After a fault the unmatched bytes stay in the transcript.
  transcript.erase(0, at);
  return fault;
}
