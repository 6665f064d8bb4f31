// Shared body of the raster codec fuzz targets: decode, check what a
// successful decode promises, and where the codec also writes, write the
// picture and read it back.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/codecs/decoded_image.h"
#include "platform/codecs/image_view.h"

// Some decoders print a line per picture; the fuzzer's own output goes to
// standard error.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

using FuzzDecoder = bool (*)(const uint8_t*, size_t, DecodedImage&);
using FuzzEncoder = bool (*)(const ImageView&, std::vector<uint8_t>&);

inline int FuzzCodec(const uint8_t* data, size_t size, FuzzDecoder decode, FuzzEncoder encode = nullptr) {
  DecodedImage image;
  if (!decode(data, size, image)) {
    if (image.pixels) std::abort();
    return 0;
  }
  if (!image.pixels || image.width < 1 || image.height < 1 || (image.format == 8 && !image.palette)) std::abort();
  // Every byte must be readable.
  unsigned sum = 0;
  for (size_t i = 0; i < image.PixelBytes(); ++i) sum += image.pixels[i];
  if (image.palette) {
    for (size_t i = 0; i < 768; ++i) sum += image.palette[i];
  }
  if (encode) {
    std::vector<uint8_t> file;
    const ImageView view{image.width, image.height, image.format, image.pixels.get(), image.palette.get()};
    if (encode(view, file)) {
      DecodedImage again;
      if (!decode(file.data(), file.size(), again)) std::abort();
    }
  }
  return static_cast<int>(sum & 0);
}
