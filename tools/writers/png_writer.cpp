/*
 * Builds an RGB PNG in memory: the signature, then IHDR, a single IDAT and IEND, each framed by
 * Chunk. All rows are gathered in one buffer and compressed in one zlib call; if that fails, the
 * result is empty.
 */
#include "tools/writers/png_writer.h"

#include <zlib.h>

#include <cstring>

namespace writers {
namespace {

// PNG stores integers with the high byte first, so the little-endian PutU32 cannot serve here.
void PutBigU32(Bytes& out, unsigned long v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// The length counts the data alone, but the CRC covers type and data, so start is taken after the
// length is written. Empty data still makes a 12-byte chunk.
void Chunk(Bytes& out, const char type[4], const Bytes& data) {
  PutBigU32(out, data.size());
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBigU32(out, crc32(0, out.data() + start, static_cast<uInt>(out.size() - start)));
}

}  // namespace

Bytes EncodePng(int width, int height, const std::vector<unsigned char>& rgb) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  PutBigU32(header, static_cast<unsigned long>(width));
  PutBigU32(header, static_cast<unsigned long>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filter 0, no interlace
  Chunk(out, "IHDR", header);
  Bytes raw;
  raw.reserve(static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) * 3 + 1));
  for (int y = 0; y < height; ++y) {
    // Each row starts with its filter type, 0 for unfiltered, so a row of 2 pixels takes 7 bytes.
    raw.push_back(0);
    const unsigned char* row = rgb.data() + static_cast<std::size_t>(y) * width * 3;
    raw.insert(raw.end(), row, row + static_cast<std::size_t>(width) * 3);
  }
  // size goes in as the buffer's worst-case capacity and comes back as the real compressed length,
  // to which packed is then cut.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes packed(size);
  if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
  packed.resize(size);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
  return out;
}

}  // namespace writers
