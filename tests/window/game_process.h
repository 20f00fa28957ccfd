#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "console_screen.h"
#include "wait_until.h"
#include "wine.h"

// Where one of the game's standard streams leads.
enum class Stream {
  Console,    // the pseudo-terminal
  Closed,     // nowhere: the game starts without the descriptor
  Full,       // /dev/full, where every write fails
  ShortPipe,  // standard output only: a pipe whose reader closes it after `pipeBytes`
  Pipe,       // standard output only: a pipe whose reader takes all; console() shows it
};

// How to run the game.
struct GameOptions {
  std::string binary;                  // path of the game's executable; a .exe runs under Wine
  std::string display;                 // DISPLAY for the game; empty: DISPLAY unset
  std::string term = "xterm";          // TERM for the game; empty: TERM unset
  std::vector<std::string> prefix;     // runs before the binary, e.g. {"valgrind", "-q"}
  std::vector<std::string> arguments;  // handed to the binary
  std::vector<std::pair<std::string, std::string>> environment;  // further variables to set
  bool stderrOnConsole = true;  // false: standard error to its own pipe, see errors()
  Stream input = Stream::Console, output = Stream::Console, error = Stream::Console;
  std::size_t pipeBytes = 0;                        // what the short pipe's reader takes; console() shows it
  std::vector<UserSetting> wineSettings;            // a Windows build's registry for its run (wine.h)
  WineConsole wineConsole = WineConsole::Terminal;  // a Windows build's console (wine.h)
};

// The game as a child process whose standard output (and, by default,
// standard error) is a pseudo-terminal. The terminal passes bytes through
// as written: no "\n" to "\r\n", no echo. Everything else of the parent's
// environment is inherited.
//
// A Windows build runs under Wine, in a run of its own (wine.h), with the
// console Wine gives it on the terminal. That console draws its own copy
// of the screen rather than passing the game's bytes on, so tests that
// serve both builds read what the terminal shows: shown().
class GameProcess {
 public:
  // Starts the game; throws std::runtime_error if it cannot.
  explicit GameProcess(const GameOptions &options);
  // Ends the game by its pid and reaps it, if that has not happened yet.
  ~GameProcess();
  GameProcess(const GameProcess &) = delete;
  GameProcess &operator=(const GameProcess &) = delete;

  pid_t pid() const { return pid_; }
  // The Windows build's run under Wine; null for the Linux build.
  const WineRun *wine() const { return wine_.get(); }
  // The process that runs the game itself: pid(), or under Wine the one
  // Wine started for it (-1 until it has).
  pid_t gamePid() const;

  // Every byte the game has written to its console so far, and what the
  // short pipe's reader took. Reads what is pending first, without
  // blocking; call it now and then during long runs so the terminal never
  // fills up. The short pipe's reader closes it here, once it has its bytes.
  const std::string &console();
  // Standard error, when it has its own pipe.
  const std::string &errors();

  // What the terminal has shown so far, as a transcript (console_screen.h):
  // the same for both builds.
  const std::string &shown();

  // Waits until `text` appears in the console at or after byte `from`.
  bool waitForConsole(const std::string &text, std::chrono::milliseconds timeout = PATIENCE,
                      std::size_t from = 0);
  // Waits until the transcript holds `text` (as written, see shownAs) at
  // or after its character `from`.
  bool waitForShown(const std::string &text, std::chrono::milliseconds timeout = PATIENCE,
                    std::size_t from = 0);

  // Types `keys` on the game's terminal, as a player would.
  void type(const std::string &keys);
  // Closes the terminal as its window would close: the game's side of it
  // is hung up. Nothing more reaches console().
  void hangUp();

  // Waits for the game to end by itself and reaps it.
  std::optional<ExitStatus> waitForExit(std::chrono::milliseconds timeout = PATIENCE);
  // Ends the game (SIGTERM, then SIGKILL) and reaps it; after it has ended
  // by itself, returns how.
  ExitStatus stop();

 private:
  std::unique_ptr<WineRun> wine_;
  std::string binary_;
  ConsoleScreen screen_;
  pid_t pid_ = -1;
  int consoleFd_ = -1;
  int errorsFd_ = -1;
  int pipeFd_ = -1;  // the output pipe's reading end, while it is open
  std::size_t pipeLeft_ = 0;
  std::string console_;
  std::string errors_;
  std::optional<ExitStatus> status_;

  void readPipe();
};
