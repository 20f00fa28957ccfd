// Each build's run leaves out the tests that do not apply to it: under Wine
// NOT_UNDER_WINE, with the Linux build ONLY_UNDER_WINE (CMakeLists.txt). A
// listing names them all, for ctest to register each build's own. With
// no game built (make windows) the run is skipped, status 77, naming it.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "game_session.h"
#include "wine.h"

namespace {
// ctest's SKIP_RETURN_CODE for these tests.
constexpr int NOT_BUILT = 77;
}  // namespace

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  const std::string game = builtGame();
  if (!std::filesystem::exists(game)) {
    std::cout << "skipped: no game at " << game << (isWindowsProgram(game) ? "; make windows makes it" : "")
              << '\n';
    return NOT_BUILT;
  }
  std::string filter = GTEST_FLAG_GET(filter);
  filter += filter.find('-') == std::string::npos ? "-" : ":";
  GTEST_FLAG_SET(filter,
                 filter + (isWindowsProgram(game) ? ZIEGBAR_NOT_UNDER_WINE : ZIEGBAR_ONLY_UNDER_WINE));
  return RUN_ALL_TESTS();
}
