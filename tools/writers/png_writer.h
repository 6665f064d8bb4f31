// 8-bit RGB PNG files (one IDAT, filter 0), for pictures people look at.
#pragma once
#include <vector>

#include "tools/writers/byte_writer.h"

namespace writers {

// rgb holds width x height pixels, top row first, 3 bytes each (R, G, B).
Bytes EncodePng(int width, int height, const std::vector<unsigned char>& rgb);

}  // namespace writers
