/*
 * Builds a TGA in memory: an 18-byte header, then the rows in the requested order, either plain or
 * as run-length packets. The input has four bytes per pixel; for 24-bit output only the first
 * three are compared and written, so pixels that differ just in alpha can share a run.
 */
#include "tools/writers/tga_writer.h"

#include <cstring>

namespace writers {

Bytes EncodeTga(int width, int height, const std::vector<unsigned char>& bgra,
                const TgaOptions& options) {
  // Any setting other than 24 is written as 32 bits.
  const int bpp = options.bitsPerPixel == 24 ? 3 : 4;
  Bytes out;
  PutU8(out, 0);  // no image id
  PutU8(out, 0);  // no colour map
  PutU8(out, options.rle ? 10 : 2);
  for (int i = 0; i < 5; ++i) PutU8(out, 0);  // colour map spec
  PutU16(out, 0);
  PutU16(out, 0);
  PutU16(out, unsigned(width));
  PutU16(out, unsigned(height));
  PutU8(out, unsigned(bpp * 8));
  // The low bits give the number of alpha bits and 0x20 a top-left origin, so a 32-bit top-down
  // file gets 0x28.
  PutU8(out, (bpp == 4 ? 8u : 0u) | (options.topDown ? 0x20u : 0u));

  // Maps a row of the file to a row of the input: bottom-up with height 4, file row 0 reads input
  // row 3.
  auto pixel = [&](int x, int row) {
    int y = options.topDown ? row : height - 1 - row;
    return &bgra[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
  };
  for (int row = 0; row < height; ++row) {
    if (!options.rle) {
      for (int x = 0; x < width; ++x) PutBytes(out, pixel(x, row), std::size_t(bpp));
      continue;
    }
    // Runs and literal packets of at most 128 pixels, never crossing a row.
    int x = 0;
    while (x < width) {
      int run = 1;
      while (x + run < width && run < 128 &&
             std::memcmp(pixel(x, row), pixel(x + run, row), std::size_t(bpp)) == 0)
        ++run;
      if (run > 1) {
        // The high bit marks a run and the low seven bits hold its length minus one: five equal
        // pixels become 0x84 and one pixel.
        PutU8(out, 0x80u | unsigned(run - 1));
        PutBytes(out, pixel(x, row), std::size_t(bpp));
        x += run;
        continue;
      }
      // A pixel joins the literal packet only if it differs from its successor or ends the row, so
      // a coming run stays whole. The row A B C C gives a literal of two (0x01, A, B), then a run
      // of two (0x81, C).
      int lit = 1;
      while (x + lit < width && lit < 128 &&
             (x + lit + 1 >= width ||
              std::memcmp(pixel(x + lit, row), pixel(x + lit + 1, row), std::size_t(bpp)) != 0))
        ++lit;
      PutU8(out, unsigned(lit - 1));
      for (int k = 0; k < lit; ++k) PutBytes(out, pixel(x + k, row), std::size_t(bpp));
      x += lit;
    }
  }
  return out;
}

}  // namespace writers
