// Uncompressed 24-bit BMP files, bottom-up, with an exact file-size field.
#pragma once
#include <vector>

#include "tools/writers/byte_writer.h"

namespace writers {

// bgr holds width x height pixels, top row first, 3 bytes each (B, G, R).
Bytes EncodeBmp(int width, int height, const std::vector<unsigned char>& bgr);

}  // namespace writers
