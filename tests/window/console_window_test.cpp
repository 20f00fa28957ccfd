// The Windows build's console window: titled "Ziegbar" and without QuickEdit
// while the game runs, as the console reports itself to a program that
// joins it, and given back its title when the game ends, as Wine's console
// shows a title on its terminal (OSC 0).

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console_messages.h"
#include "game_view.h"
#include "harness.h"

namespace {

const std::string TITLE_START = "\x1b]0;";
const char TITLE_END = '\a';

// Every title the console set on its terminal, in order.
std::vector<std::string> titles(const std::string &console) {
  std::vector<std::string> found;
  for (std::size_t at = console.find(TITLE_START); at != std::string::npos;
       at = console.find(TITLE_START, at + 1)) {
    const std::size_t start = at + TITLE_START.size();
    const std::size_t end = console.find(TITLE_END, start);
    if (end == std::string::npos) break;
    found.push_back(console.substr(start, end - start));
  }
  return found;
}

TEST(ConsoleWindow, TitledZiegbarWhileTheGameRunsAndGivenBackAfter) {
  GameSession session;
  ASSERT_TRUE(session.game().waitForShown(GREETING));
  const auto during = titles(session.game().console());
  ASSERT_FALSE(during.empty());
  EXPECT_EQ(during.back(), "Ziegbar");

  session.client().requestClose(session.window());
  ASSERT_TRUE(session.game().waitForExit());
  const auto after = titles(session.game().console());
  ASSERT_GT(after.size(), during.size());
  EXPECT_NE(after.back(), "Ziegbar");
}

// What the console reports of itself to a program that joins it
// (tests/windows/console_probe.cpp, built beside the game).
std::map<std::string, std::string> consoleReport(const WineRun &wine) {
  const auto probe = std::filesystem::path(builtGame()).parent_path() / "console_probe.exe";
  std::istringstream lines(wine.output(probe.string(), {"ziegbar.exe"}));
  std::map<std::string, std::string> report;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) report[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return report;
}

TEST(ConsoleWindow, ReportsTheTitleAndNoQuickEditWhileTheGameRuns) {
  GameSession session;
  ASSERT_TRUE(session.game().waitForShown(GREETING));
  const auto report = consoleReport(*session.game().wine());
  ASSERT_TRUE(report.count("title") && report.count("quickedit") && report.count("extended"));
  EXPECT_EQ(report.at("title"), "Ziegbar");
  EXPECT_EQ(report.at("quickedit"), "0");
  // QuickEdit counts as off only with the extended flags on.
  EXPECT_EQ(report.at("extended"), "1");
}

}  // namespace
