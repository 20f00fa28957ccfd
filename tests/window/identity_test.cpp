// The desktop knows the Linux build's window: its class, which the desktop
// entry's StartupWMClass names, its process and its icon.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "console_messages.h"
#include "game_view.h"
#include "harness.h"
#include "window_properties.h"

namespace {

struct Icon {
  unsigned long width = 0, height = 0;
  std::vector<std::uint32_t> argb;
  std::uint32_t at(unsigned long x, unsigned long y) const { return argb[y * width + x]; }
};

// _NET_WM_ICON: for each icon its width, its height and its ARGB pixels.
// Empty if the property does not hold whole icons.
std::vector<Icon> icons(const std::vector<unsigned long> &values) {
  std::vector<Icon> found;
  for (std::size_t at = 0; at + 2 <= values.size();) {
    Icon icon{values[at], values[at + 1], {}};
    const std::size_t pixels = icon.width * icon.height;
    if (pixels == 0 || at + 2 + pixels > values.size()) return {};
    icon.argb.assign(values.begin() + static_cast<long>(at + 2),
                     values.begin() + static_cast<long>(at + 2 + pixels));
    found.push_back(icon);
    at += 2 + pixels;
  }
  return found;
}

// The game names its window just after the toolkit has shown it, the icon
// last: the session waits for that.
class Identity : public testing::Test {
 protected:
  void SetUp() override {
    session_.emplace();
    ASSERT_TRUE(waitUntil([&] { return !property("_NET_WM_ICON").empty(); }));
  }
  Display *display() { return session_->client().display(); }
  Window window() { return session_->window().id; }
  std::vector<unsigned long> property(const char *name) {
    return cardinalProperty(display(), window(), name);
  }

  std::optional<GameSession> session_;
};

// The value of `key` in the desktop entry; empty if it has none.
std::string desktopEntryValue(const std::string &key) {
  std::ifstream entry(ZIEGBAR_DESKTOP_ENTRY);
  for (std::string line; std::getline(entry, line);)
    if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
  return "";
}

TEST_F(Identity, ClassMatchesTheDesktopEntry) {
  const auto names = windowClass(display(), window());
  ASSERT_TRUE(names);
  EXPECT_EQ(names->first, "ziegbar");
  EXPECT_EQ(names->second, "Ziegbar");
  EXPECT_EQ(desktopEntryValue("StartupWMClass"), names->first);
}

TEST_F(Identity, NamesItsProcess) {
  const auto pid = property("_NET_WM_PID");
  ASSERT_EQ(pid.size(), 1u);
  EXPECT_EQ(static_cast<pid_t>(pid[0]), session_->game().gamePid());
  // A process number means something only with its machine.
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(clientMachine(display(), window()), std::string(host));
}

// The icon as drawn from data/ziegbar.svg at 64 pixels, one SVG unit a
// pixel: a red brick, the white ball, the paddle in the game's colour, and
// the rounded corners see-through.
struct IconPixel {
  unsigned long x, y;
  std::uint32_t argb;
};
const IconPixel ICON_64[] = {
    {9, 9, 0xffe63c3c}, {40, 34, 0xffffffff}, {33, 56, 0xffb3b3ff}, {0, 0, 0x00000000}};

TEST_F(Identity, CarriesTheGamesIconInFourSizes) {
  const auto found = icons(property("_NET_WM_ICON"));
  std::vector<unsigned long> sizes;
  for (const Icon &icon : found) {
    EXPECT_EQ(icon.width, icon.height);
    sizes.push_back(icon.width);
  }
  ASSERT_EQ(sizes, (std::vector<unsigned long>{16, 32, 48, 64}));
  for (const IconPixel &pixel : ICON_64) {
    SCOPED_TRACE("at " + std::to_string(pixel.x) + ", " + std::to_string(pixel.y));
    EXPECT_EQ(found.back().at(pixel.x, pixel.y), pixel.argb);
  }
}

}  // namespace
