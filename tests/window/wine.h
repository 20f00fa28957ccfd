#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Running the Windows build under Wine (Debian's wine and wine64).
//
// The Windows files live in one 64-bit prefix, made once in the build
// folder (scripts/wine-prefix). Each run gets a prefix of its own that
// shares them but keeps its own registry, and so a wineserver of its own:
// runs side by side do not meet, and everything a run started (its
// console, its services, the game itself) is ended with its server.

// Whether `binary` is a Windows program, to be run under Wine.
bool isWindowsProgram(const std::string &binary);

// Windows' name for a path of this machine: Wine's drive Z: is its root.
std::string windowsPath(const std::string &path);

// The prefix made once, next to the Windows build of the game:
// ZIEGBAR_WINE_PREFIX, else "wine-prefix" in the folder of `binary`.
std::string sharedPrefix(const std::string &binary);

// A number under HKEY_CURRENT_USER in a run's registry, such as
// {"Control Panel\\Desktop", "LogPixels", 144} for a screen at 150 %.
struct UserSetting {
  std::string key;
  std::string name;
  unsigned value = 0;
};

// The console a Windows program runs in.
enum class WineConsole {
  Terminal,      // Wine's console on the test's terminal, shared with a command prompt
  OwnWindow,     // a console window of its own, as Windows makes one for a double-clicked exe
  PromptWindow,  // a console window shared with a command prompt
};

class WineRun {
 public:
  // Lays out a fresh prefix over `shared`, with `settings` in its registry;
  // throws std::runtime_error if it cannot.
  explicit WineRun(const std::string &shared, const std::vector<UserSetting> &settings = {});
  // Ends the run's wineserver and with it every process of the run, and
  // removes the run's prefix.
  ~WineRun();
  WineRun(const WineRun &) = delete;
  WineRun &operator=(const WineRun &) = delete;

  // The variables the run's processes need: WINEPREFIX, a TMPDIR of the
  // run's own, the prefix's WINEARCH (a player's own for another prefix
  // would stop Wine), WINEDEBUG and DLL overrides that keep Wine from
  // touching anything outside the prefix.
  std::vector<std::pair<std::string, std::string>> environment() const;

  // The command that starts `binary` with `arguments` in this run, in
  // `console`. Wine copies DISPLAY into the Windows environment, as it is
  // there for every program Wine starts. The path must not hold blanks.
  static std::vector<std::string> command(const std::string &binary,
                                          const std::vector<std::string> &arguments,
                                          WineConsole console = WineConsole::Terminal);

  // Runs the Windows program `binary` with `arguments` in this run, beside
  // what already runs there, and gives what it wrote to standard output;
  // empty if it failed or did not end in time. With a `display`, it sees
  // the windows there.
  std::string output(const std::string &binary, const std::vector<std::string> &arguments,
                     const std::string &display = "") const;

  // The process that runs `binary` in this run, once it has started; -1
  // before. Wine starts it apart from the command, as a process of its own.
  pid_t processOf(const std::string &binary) const;

  // The run's wineserver, through which the game's waits and messages
  // go; -1 if it is not running.
  pid_t serverProcess() const;

 private:
  std::string prefix_;

  // Every process of this run, its wineserver included.
  std::vector<pid_t> processes() const;

  // Runs the run's wineserver with `option` (none: starts it) and waits
  // for it; false if it failed or took too long.
  bool serverCommand(const char *option) const;
};
