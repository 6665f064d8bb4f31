// Feeds arbitrary bytes to the tga decoder.
#include "fuzz/codec_fuzz.h"
#include "platform/codecs/tga.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzCodec(data, size, TgaDecode);
}
