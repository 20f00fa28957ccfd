// The Windows build's console window: titled "Ziegbar" and without QuickEdit
// while the game runs, as the console reports itself to a program that
// joins it, and given back its title when the game ends, as Wine's console
// shows a title on its terminal (OSC 0). A console made for the game lies
// beside its window; one shared with a command prompt stays where it was.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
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
// (tests/windows/console_probe.cpp, built beside the game): its values, and
// the rows it shows.
struct ConsoleReport {
  std::map<std::string, std::string> values;
  std::vector<std::string> rows;
};

// The windows are those on `display`. With `onlyWindows`, the probe does
// not join the console and reports where the windows stand alone.
ConsoleReport consoleReport(const WineRun &wine, const std::string &display = "", bool onlyWindows = false) {
  const auto probe = std::filesystem::path(builtGame()).parent_path() / "console_probe.exe";
  std::vector<std::string> arguments = {"ziegbar.exe"};
  if (onlyWindows) arguments.insert(arguments.begin(), "--windows");
  std::istringstream lines(wine.output(probe.string(), arguments, display));
  ConsoleReport report;
  std::string line;
  while (std::getline(lines, line) && line != "screen") {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) report.values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  while (std::getline(lines, line)) report.rows.push_back(line);
  return report;
}

TEST(ConsoleWindow, ReportsTheTitleAndNoQuickEditWhileTheGameRuns) {
  GameSession session;
  ASSERT_TRUE(session.game().waitForShown(GREETING));
  const auto report = consoleReport(*session.game().wine()).values;
  ASSERT_TRUE(report.count("title") && report.count("quickedit") && report.count("extended"));
  EXPECT_EQ(report.at("title"), "Ziegbar");
  EXPECT_EQ(report.at("quickedit"), "0");
  // QuickEdit counts as off only with the extended flags on.
  EXPECT_EQ(report.at("extended"), "1");
}

// A frame as the probe gives it: "x y width height".
std::optional<Rect> frameIn(const ConsoleReport &report, const std::string &name) {
  const auto found = report.values.find(name);
  Rect frame;
  if (found == report.values.end()) return std::nullopt;
  std::istringstream numbers(found->second);
  if (!(numbers >> frame.x >> frame.y >> frame.width >> frame.height)) return std::nullopt;
  return frame;
}

// The greeting's rows, down to the console's eighth.
const std::vector<std::string> GREETING_ROWS = {
    "", "  Viel Spass mit Ziegbar", "", "  Zum Starten LEERTASTE druecken", "", "", "", ""};
// Where Wine opens a console window, and how much it shows.
constexpr Rect WINE_CONSOLE_PLACE{0, 0, 665, 427};
const std::string WINE_CONSOLE_SHOWN = "80 x 25";

// Where the console goes on a screen: beside the game's window, or where
// nothing fits, at the free area's corner that covers the least of it.
enum class Goes { Beside, TopLeftCorner, WhereWineOpenedIt };

struct ConsoleCase {
  const char *what;
  WineConsole console;
  int width, height;
  std::optional<Rect> workArea;
  std::size_t sharing;  // the processes on the console, the probe left out
  std::string shown;    // the columns and rows the console shows
  Goes goes;
};

// A console of Wine's font (8 x 16) showing 40 x 8 is 328 x 155 with its
// frame; the game's frame is 808 x 627.
const ConsoleCase CONSOLE_CASES[] = {
    {"made for the game, 1920 x 1080 with a panel", WineConsole::OwnWindow, 1920, 1080,
     Rect{0, 0, 1920, 1040}, 1, "40 x 8", Goes::Beside},
    {"made for the game, 1280 x 1024", WineConsole::OwnWindow, 1280, 1024, std::nullopt, 1, "40 x 8",
     Goes::Beside},
    {"made for the game, 1366 x 768 with a panel, too small", WineConsole::OwnWindow, 1366, 768,
     Rect{0, 0, 1366, 728}, 1, "40 x 8", Goes::TopLeftCorner},
    {"shared with a command prompt", WineConsole::PromptWindow, 1920, 1080, Rect{0, 0, 1920, 1040}, 2,
     WINE_CONSOLE_SHOWN, Goes::WhereWineOpenedIt},
};

void PrintTo(const ConsoleCase &c, std::ostream *out) { *out << c.what; }

// Whether the console stands as the case says, beside the game's window in
// the free area `work`.
bool standsAsExpected(const ConsoleCase &c, const ConsoleReport &report) {
  const auto console = frameIn(report, "console"), game = frameIn(report, "game"),
             work = frameIn(report, "work");
  if (!console || !game || !work) return false;
  switch (c.goes) {
    case Goes::Beside:
      return inside(*console, *work) && !overlap(*console, *game);
    case Goes::TopLeftCorner:
      return console->x == work->x && console->y == work->y && inside(*console, *work);
    case Goes::WhereWineOpenedIt:
      return console->x == WINE_CONSOLE_PLACE.x && console->y == WINE_CONSOLE_PLACE.y &&
             console->width == WINE_CONSOLE_PLACE.width && console->height == WINE_CONSOLE_PLACE.height;
  }
  return false;
}

class ConsoleWindowPlace : public testing::TestWithParam<ConsoleCase> {};

// The game counts the processes on its console once, at start-up, and a
// probe that joined it then would share it: until the console stands as
// expected, the probe only looks at the windows. Then it joins the console
// until the greeting is there.
TEST_P(ConsoleWindowPlace, StandsBesideTheGameWithItsTextWhole) {
  const ConsoleCase &c = GetParam();
  Xvfb server(c.width, c.height);
  XClient client(server.display());
  if (c.workArea) client.announceWorkArea(*c.workArea);
  GameOptions options;
  options.binary = builtGame();
  options.display = server.display();
  options.wineConsole = c.console;
  GameProcess game(options);
  // Each look runs the probe under Wine, which a busy machine makes slow:
  // as long as a window may take to come.
  waitUntil([&] { return standsAsExpected(c, consoleReport(*game.wine(), server.display(), true)); },
            WINDOW_PATIENCE);
  ConsoleReport report;
  waitUntil(
      [&] {
        report = consoleReport(*game.wine(), server.display());
        return report.rows.size() >= GREETING_ROWS.size() && report.rows[3] == GREETING_ROWS[3];
      },
      WINDOW_PATIENCE);
  EXPECT_EQ(report.values["processes"], std::to_string(c.sharing));
  EXPECT_EQ(report.values["shown"], c.shown);
  EXPECT_TRUE(standsAsExpected(c, report)) << "console at " << report.values["console"] << ", game at "
                                           << report.values["game"] << " in " << report.values["work"];
  ASSERT_GE(report.rows.size(), GREETING_ROWS.size());
  EXPECT_EQ(std::vector<std::string>(report.rows.begin(), report.rows.begin() + GREETING_ROWS.size()),
            GREETING_ROWS);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleWindowPlace, testing::ValuesIn(CONSOLE_CASES), [](const auto &info) {
  std::string name = info.param.what;
  for (char &ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

}  // namespace
