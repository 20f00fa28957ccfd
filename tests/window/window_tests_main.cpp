// Each build's run leaves out the tests that do not apply to it: under Wine
// NOT_UNDER_WINE, with the Linux build ONLY_UNDER_WINE (CMakeLists.txt). A
// listing names them all, for ctest to register each build's own.

#include <gtest/gtest.h>

#include <string>

#include "game_session.h"
#include "wine.h"

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  std::string filter = GTEST_FLAG_GET(filter);
  filter += filter.find('-') == std::string::npos ? "-" : ":";
  GTEST_FLAG_SET(filter,
                 filter + (isWindowsProgram(builtGame()) ? ZIEGBAR_NOT_UNDER_WINE : ZIEGBAR_ONLY_UNDER_WINE));
  return RUN_ALL_TESTS();
}
