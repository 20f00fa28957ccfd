// With the Windows build under test, the tests that do not apply under Wine
// (NOT_UNDER_WINE in CMakeLists.txt) are left out of every run.

#include <gtest/gtest.h>

#include <string>

#include "game_session.h"
#include "wine.h"

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (isWindowsProgram(builtGame())) {
    std::string filter = GTEST_FLAG_GET(filter);
    filter += filter.find('-') == std::string::npos ? "-" : ":";
    GTEST_FLAG_SET(filter, filter + ZIEGBAR_NOT_UNDER_WINE);
  }
  return RUN_ALL_TESTS();
}
