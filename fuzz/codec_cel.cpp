// Feeds arbitrary bytes to the cel decoder.
#include "fuzz/codec_fuzz.h"
#include "platform/codecs/cel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzCodec(data, size, CelDecode, CelEncode9);
}
