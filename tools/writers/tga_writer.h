// Truecolour TGA files (types 2 and 10), 24 or 32 bits, as the program's
// reader and other tools read them.
#pragma once
#include <vector>

#include "tools/writers/byte_writer.h"

namespace writers {

struct TgaOptions {
  int bitsPerPixel = 32;  // 24 or 32 (32 carries alpha: 8 attribute bits)
  bool rle = false;       // type 10 instead of 2
  bool topDown = true;    // descriptor bit 5: first row is the top row
};

// bgra holds width x height pixels, top row first, 4 bytes each (B, G, R, A).
Bytes EncodeTga(int width, int height, const std::vector<unsigned char>& bgra,
                const TgaOptions& options = {});

}  // namespace writers
