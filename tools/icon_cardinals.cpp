// Build tool: writes the C++ source of WINDOW_ICON
// (src/platform/linux/window_icon.h) from PNG files, one for each size, so
// the game needs no file at run time.
//
//   icon_cardinals OUTPUT.cpp ICON-16.png ICON-32.png ...

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int VALUES_PER_LINE = 8;

// Appends the width, the height and then one value a pixel, row by row: a 16 x 16 icon adds 258
// values. A failed read adds nothing, as both reads come before the first push.
bool appendIcon(const char *path, std::vector<std::uint32_t> &values) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  // Has to stand between the two reads: the first fills in the file's own format, and the size
  // below and the second read follow this one.
  image.format = PNG_FORMAT_ARGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
  values.push_back(image.width);
  values.push_back(image.height);
  // Alpha ends up in the top byte whatever the host's byte order: FF 80 00 10 becomes 0xff800010.
  for (std::size_t at = 0; at < pixels.size(); at += 4)
    values.push_back(std::uint32_t{pixels[at]} << 24 | std::uint32_t{pixels[at + 1]} << 16 |
                     std::uint32_t{pixels[at + 2]} << 8 | pixels[at + 3]);
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: icon_cardinals OUTPUT.cpp ICON.png...\n");
    return 2;
  }
  std::vector<std::uint32_t> values;
  for (int i = 2; i < argc; ++i)
    if (!appendIcon(argv[i], values)) {
      std::fprintf(stderr, "icon_cardinals: cannot read %s\n", argv[i]);
      return 1;
    }
  // Opened only after every icon was read, so an unreadable one leaves an existing output as it
  // was.
  std::ofstream out(argv[1]);
  out << "// Made at build time by icon_cardinals from the game's icon.\n"
         "#include \"platform/linux/window_icon.h\"\n\n"
         "const unsigned long WINDOW_ICON[] = {";
  for (std::size_t i = 0; i < values.size(); ++i) {
    out << (i % VALUES_PER_LINE == 0 ? "\n   " : "") << " 0x" << std::hex << values[i] << "ul,";
  }
  out << "\n};\nconst std::size_t WINDOW_ICON_LENGTH = sizeof WINDOW_ICON / sizeof WINDOW_ICON[0];\n";
  return out ? 0 : 1;
}
