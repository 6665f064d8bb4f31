// Feeds arbitrary bytes to the JPEG decoder in each of its size modes.
#include <cstdlib>

#include "platform/codecs/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  JpegOptions options;
  options.mode = size > 0 ? data[size - 1] % 3 : 0;
  options.limitKb = 24;
  if (JpegDecodeMemory(&options, data, size)) {
    const size_t bytes = static_cast<size_t>(JpegResultWidth()) * JpegResultHeight() * 3;
    const uint8_t* pixels = JpegResultPixels();
    if (!pixels) std::abort();
    unsigned sum = 0;
    for (size_t i = 0; i < bytes; ++i) sum += pixels[i];
    return static_cast<int>(sum & 0);
  }
  return 0;
}
