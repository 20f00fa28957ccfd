// The Windows build's console window: titled "Ziegbar" and without QuickEdit
// while the game runs, as the console reports itself to a program that
// joins it, and given back its title when the game ends, as Wine's console
// shows a title on its terminal (OSC 0). What the game leaves, its title
// and input mode, is that of before, and its clear empties the whole
// console.

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console_lines.h"
#include "console_messages.h"
#include "game_view.h"
#include "harness.h"
#include "steering.h"

namespace {

const std::string TITLE_START = "\x1b]0;";
const char TITLE_END = '\a';
// What console_probe --fill writes into every cell.
const char FILL = '#';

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

// The probe's "name=value" lines.
std::map<std::string, std::string> valuesIn(const std::string &text) {
  std::istringstream lines(text);
  std::map<std::string, std::string> report;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) report[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return report;
}

std::string probePath() {
  return (std::filesystem::path(builtGame()).parent_path() / "console_probe.exe").string();
}

// What the console reports of itself to a program that joins it
// (tests/windows/console_probe.cpp, built beside the game).
std::map<std::string, std::string> consoleReport(const WineRun &wine) {
  return valuesIn(wine.output(probePath(), {"ziegbar.exe"}));
}

// Every row of the game's console's screen buffer (console_probe --buffer).
std::vector<std::string> bufferRows(const WineRun &wine) {
  std::istringstream lines(wine.output(probePath(), {"--buffer", "ziegbar.exe"}));
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  return rows;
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

// A folder of the test's own, gone with it.
class ReportFolder {
 public:
  ReportFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ziegbar-probe-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no folder for the probe's reports");
    path_ = pattern;
  }
  ~ReportFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ReportFolder(const ReportFolder &) = delete;
  ReportFolder &operator=(const ReportFolder &) = delete;

  std::string file(const char *name) const { return path_ + "/" + name; }
  std::map<std::string, std::string> read(const char *name) const {
    std::ifstream in(file(name));
    std::stringstream text;
    text << in.rdbuf();
    return valuesIn(text.str());
  }

 private:
  std::string path_;
};

// A command prompt runs the probe in the game's console before the game
// and again after it, each writing what it sees of its own console: the
// title and the input mode the game found are those it leaves.
TEST(ConsoleWindow, TitleAndInputModeAfterTheGameAreThoseBefore) {
  ReportFolder reports;
  GameOptions options;
  options.binary = probePath();
  options.arguments = {"--own", windowsPath(reports.file("before")),
                       "&",     windowsPath(builtGame()),
                       "&",     windowsPath(probePath()),
                       "--own", windowsPath(reports.file("after"))};
  GameSession session(options);
  ASSERT_TRUE(session.game().waitForShown(GREETING));
  const auto during = consoleReport(*session.game().wine());
  session.client().requestClose(session.window());
  ASSERT_TRUE(session.game().waitForExit());

  const auto before = reports.read("before"), after = reports.read("after");
  ASSERT_TRUE(before.count("title") && before.count("mode") && during.count("mode"));
  // Else the test could not tell a mode given back from one left.
  ASSERT_NE(during.at("mode"), before.at("mode"));
  ASSERT_TRUE(after.count("title") && after.count("mode"));
  EXPECT_EQ(after.at("title"), before.at("title"));
  EXPECT_EQ(after.at("mode"), before.at("mode"));
}

// A clear empties the console's whole screen buffer, its last row too:
// the probe fills every cell and puts the cursor on the last row, and after
// the first point no cell of the filling is left.
TEST(ConsoleWindow, AClearEmptiesTheWholeBuffer) {
  GameSession session;
  ASSERT_TRUE(session.game().waitForShown(GREETING));
  const WineRun &wine = *session.game().wine();
  ASSERT_FALSE(wine.output(probePath(), {"--fill", "ziegbar.exe"}).empty());
  const auto filled = bufferRows(wine);
  ASSERT_FALSE(filled.empty());
  ASSERT_EQ(filled.back().find_first_not_of(FILL), std::string::npos) << filled.back();

  const std::size_t from = session.game().shown().size();
  session.tapKey(XK_space);
  const std::string point = shownAs(scoreLine(1));
  ASSERT_TRUE(
      keepBallInPlay(session, [&] { return session.game().shown().find(point, from) != std::string::npos; }));
  const auto rows = bufferRows(wine);
  ASSERT_EQ(rows.size(), filled.size());
  for (std::size_t row = 0; row < rows.size(); ++row)
    EXPECT_EQ(rows[row].find(FILL), std::string::npos) << "row " << row << ": " << rows[row];
}

}  // namespace
