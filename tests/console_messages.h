#pragma once

// The game's console messages, byte for byte as the game writes them: for
// every test, the bench and the memcheck run. The browser tests read the
// literals from this file (tests/web/messages.mjs), so each stays on a line
// of its own as `inline const std::string NAME = "...";`.

#include <cctype>
#include <optional>
#include <string>

// Before the first game; its last line has no line break.
inline const std::string GREETING = "\n  Viel Spass mit Ziegbar \n\n  Zum Starten LEERTASTE druecken";

// A score line, each after a clear: SCORE_BEFORE, the score, SCORE_AFTER.
inline const std::string SCORE_BEFORE = " \n  ";
inline const std::string SCORE_AFTER = " PUNKTE ! \n";

// The report after a lost ball, around the final score; it ends mid-line.
inline const std::string REPORT_BEFORE = " \n  GAME OVER \n \n";
inline const std::string REPORT_AFTER = " PUNKTE ! \n \n LEERTASTE zum neu starten druecken.";

inline std::string scoreLine(int score) { return SCORE_BEFORE + std::to_string(score) + SCORE_AFTER; }

inline std::string gameOverReport(int score) { return REPORT_BEFORE + std::to_string(score) + REPORT_AFTER; }

// The score in the last game-over report of `console`; none if that report
// is not whole.
inline std::optional<int> finalScore(const std::string &console) {
  const std::size_t at = console.rfind(REPORT_BEFORE);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t digits = at + REPORT_BEFORE.size();
  std::size_t end = digits;
  while (end < console.size() && std::isdigit(static_cast<unsigned char>(console[end]))) ++end;
  if (end == digits || console.compare(end, REPORT_AFTER.size(), REPORT_AFTER) != 0) return std::nullopt;
  return std::stoi(console.substr(digits, end - digits));
}
