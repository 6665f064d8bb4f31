// Feeds arbitrary bytes to the PNG decoder, with and without background
// compositing.
#include <cstdlib>

#include "platform/codecs/png.h"

// The low bit of the last byte picks compositing, so the decoder still gets the whole input from
// its first byte on.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PngOptions options;
  if (size > 0 && (data[size - 1] & 1)) {
    options.backgroundRed = 0.5f;
    options.screenGamma = 2.2f;
  }
  if (PngDecodeMemory(&options, data, size)) {
    const size_t bytes = static_cast<size_t>(PngResultWidth()) * PngResultHeight() * PngResultBytesPerPixel();
    const uint8_t* pixels = PngResultPixels();
    if (!pixels || (PngResultFormat() != 9 && PngResultFormat() != 32)) std::abort();
    // Summing touches every byte the result claims to have; the mask with 0 keeps the sum used and
    // the return value 0.
    unsigned sum = 0;
    for (size_t i = 0; i < bytes; ++i) sum += pixels[i];
    return static_cast<int>(sum & 0);
  }
  return 0;
}
