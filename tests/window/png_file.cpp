#include "png_file.h"

#include <png.h>

#include <vector>

bool savePng(const Frame &frame, const std::string &path) {
  std::vector<png_byte> rgb;
  rgb.reserve(frame.pixels.size() * 3);
  for (const Rgb &pixel : frame.pixels) rgb.insert(rgb.end(), {pixel.red, pixel.green, pixel.blue});

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB;
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return written;
}
