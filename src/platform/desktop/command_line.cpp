/*
 * Walks the arguments once from left to right; the first that asks for text or is unknown ends the
 * process, otherwise argv is left unchanged for the toolkit.
 */
#include "platform/desktop/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int USAGE_ERROR = 2;

// freeglut's own options: those that take the next argument, and those that
// stand alone.
const char *const TOOLKIT_WITH_VALUE[] = {"-display", "-geometry"};
const char *const TOOLKIT_FLAGS[] = {"-iconic", "-direct", "-indirect", "-gldebug", "-sync"};

const char USAGE[] =
    "Usage: ziegbar [--help | --version] [-display NAME] [-geometry WxH+X+Y]\n"
    "               [-iconic] [-direct | -indirect] [-gldebug] [-sync]\n"
    "A small brick-breaking game: the mouse moves the paddle, the space bar\n"
    "starts a game. The options after the first two are the toolkit's.\n";

// Exact match only; N comes from the array itself, so a list can grow without a count to adjust.
template <std::size_t N>
bool among(const char *argument, const char *const (&names)[N]) {
  for (const char *name : names)
    if (std::strcmp(argument, name) == 0) return true;
  return false;
}

}  // namespace

void takeCommandLine(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    const char *argument = argv[i];
    if (std::strcmp(argument, "--help") == 0) {
      std::fputs(USAGE, stdout);
      std::exit(EXIT_SUCCESS);
    }
    if (std::strcmp(argument, "--version") == 0) {
      std::printf("Ziegbar %s\n", ZIEGBAR_VERSION);
      std::exit(EXIT_SUCCESS);
    }
    if (among(argument, TOOLKIT_WITH_VALUE)) {
      // Steps over the value so that it is not judged as an option: -geometry -5+10 passes. If the
      // value is missing, the loop simply ends.
      ++i;
    } else if (argument[0] == '-' && !among(argument, TOOLKIT_FLAGS)) {
      std::fprintf(stderr, "ziegbar: unknown option %s (ziegbar --help lists the options)\n", argument);
      std::exit(USAGE_ERROR);
    }
  }
}
