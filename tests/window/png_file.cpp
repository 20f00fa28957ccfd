/*
 * Converts between frames and PNG files through libpng's simplified API, with tightly packed 8-bit
 * RGB rows in between.
 */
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

Frame loadPng(const std::string &path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Frame frame;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return frame;
  // Set after the header is read, which fills in the file's own format, and before the buffer is
  // sized, which depends on it: three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return frame;
  }
  // Filled in only once decoding has succeeded, so a failure returns the frame as constructed.
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  frame.pixels.reserve(rgb.size() / 3);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    frame.pixels.push_back(Rgb{rgb[i], rgb[i + 1], rgb[i + 2]});
  return frame;
}
