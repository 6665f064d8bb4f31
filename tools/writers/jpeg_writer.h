// Baseline JPEG files (YCbCr or grey) for the data kit's pictures.
#pragma once
#include <vector>

#include "tools/writers/byte_writer.h"

namespace writers {

// rgb holds width x height pixels, top row first (3 bytes each, or 1 when
// grey). Empty on failure.
Bytes EncodeJpeg(int width, int height, const std::vector<unsigned char>& pixels, bool grey,
                 int quality = 92);

}  // namespace writers
