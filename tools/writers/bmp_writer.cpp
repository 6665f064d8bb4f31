/*
 * Builds a whole bottom-up 24-bit BMP in memory: the 14-byte file header, the 40-byte info header,
 * then the rows, each padded with zeros.
 */
#include "tools/writers/bmp_writer.h"

namespace writers {

Bytes EncodeBmp(int width, int height, const std::vector<unsigned char>& bgr) {
  // Rows are rounded up to a multiple of four bytes: width 5 has 15 pixel bytes and (15 + 3) & ~3
  // gives 16, so one zero follows.
  const std::uint32_t stride = (std::uint32_t(width) * 3 + 3) & ~3u;
  const std::uint32_t dataSize = stride * std::uint32_t(height);
  Bytes out;
  PutBytes(out, "BM", 2);
  PutU32(out, 54 + dataSize);
  PutU32(out, 0);
  PutU32(out, 54);
  PutU32(out, 40);
  PutI32(out, width);
  PutI32(out, height);
  PutU16(out, 1);
  PutU16(out, 24);
  PutU32(out, 0);
  PutU32(out, dataSize);
  PutI32(out, 2835);
  PutI32(out, 2835);
  PutU32(out, 0);
  PutU32(out, 0);
  // The input has its top row first, so it is walked backwards to match the bottom-up order that a
  // positive height declares.
  for (int row = height - 1; row >= 0; --row) {
    PutBytes(out, &bgr[std::size_t(row) * std::size_t(width) * 3], std::size_t(width) * 3);
    for (std::uint32_t p = std::uint32_t(width) * 3; p < stride; ++p) PutU8(out, 0);
  }
  return out;
}

}  // namespace writers
