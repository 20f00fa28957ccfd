/*
 * Turns the Xft.dpi entry of the display's resource string into a scale factor: 144 gives 1.5,
 * while a missing, unreadable or non-positive value gives 1.
 */
#include "platform/linux/pixel_density.h"

#include <X11/Xresource.h>

#include <cstdlib>
#include <string>

namespace {

// The density a screen is drawn for where nothing says otherwise.
constexpr double PLAIN_DPI = 96.0;

}  // namespace

double pixelScale(Display *display) {
  const char *resources = XResourceManagerString(display);
  if (resources == nullptr) return 1.0;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  char *type = nullptr;
  XrmValue value{};
  double dpi = 0.0;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) == True && value.addr != nullptr)
    dpi = std::strtod(std::string(value.addr, value.size).c_str(), nullptr);
  // The value's text belongs to the database, so it is parsed before this frees it.
  XrmDestroyDatabase(database);
  return dpi > 0.0 ? dpi / PLAIN_DPI : 1.0;
}
