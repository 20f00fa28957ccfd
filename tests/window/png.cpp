/*
 * Builds a whole PNG in memory and then writes it in one go. The frame is flattened into rows,
 * deflated by zlib and wrapped in chunks between a header and an end marker. A failed compression
 * returns before the path is touched, so a file already there stays as it was.
 */
#include "png.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Highest byte first, as PNG wants: 800 (0x320) becomes 00 00 03 20.
void appendBigEndian(Bytes &out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

void appendChunk(Bytes &out, const char type[4], const Bytes &data) {
  appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers type and data but not the length, so its start is noted after the length
  // is in.
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
  appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

// Each row starts with its filter type; 0 leaves the row as it is.
Bytes scanlines(const Frame &frame) {
  Bytes raw;
  raw.reserve(static_cast<std::size_t>(frame.height) * (1 + 3 * frame.width));
  for (int y = 0; y < frame.height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < frame.width; ++x) {
      const Rgb pixel = frame.at(x, y);
      raw.insert(raw.end(), {pixel.red, pixel.green, pixel.blue});
    }
  }
  return raw;
}

}  // namespace

bool savePng(const Frame &frame, const std::string &path) {
  const Bytes raw = scanlines(frame);
  uLongf packedSize = compressBound(raw.size());
  Bytes packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), raw.size(), Z_BEST_COMPRESSION) != Z_OK) return false;
  // compress2 has replaced the worst-case size with the real one; the unused tail must not get
  // into the chunk.
  packed.resize(packedSize);

  Bytes header;
  appendBigEndian(header, static_cast<std::uint32_t>(frame.width));
  appendBigEndian(header, static_cast<std::uint32_t>(frame.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filtering choice, no interlace

  Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  appendChunk(file, "IHDR", header);
  appendChunk(file, "IDAT", packed);
  appendChunk(file, "IEND", {});

  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(file.data()), static_cast<std::streamsize>(file.size()));
  // False as well when the path could not be opened.
  return static_cast<bool>(out);
}
