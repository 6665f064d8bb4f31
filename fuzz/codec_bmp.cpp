// Feeds arbitrary bytes to the bmp decoder.
#include "fuzz/codec_fuzz.h"
#include "platform/codecs/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzCodec(data, size, BmpDecode, BmpEncode);
}
