#include "console_reader.h"

#include "fake_platform.h"

namespace {

std::string scoreLine(int score) { return CLEAR_MARK + " \n  " + std::to_string(score) + " PUNKTE ! \n"; }

std::string gameOverReport(int score) {
  return " \n  GAME OVER \n \n" + std::to_string(score) +
         " PUNKTE ! \n \n LEERTASTE zum neu starten druecken.";
}

bool startsWith(const std::string &text, std::size_t at, const std::string &prefix) {
  return text.compare(at, prefix.size(), prefix) == 0;
}

}  // namespace

std::string readConsole(ConsoleReader &reader, std::string &transcript) {
  std::size_t at = 0;
  std::string fault;
  while (at < transcript.size()) {
    const std::string nextLine = scoreLine(reader.scoreLines + 1);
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
  transcript.erase(0, at);
  return fault;
}
