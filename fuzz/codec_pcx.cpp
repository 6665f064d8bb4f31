// Feeds arbitrary bytes to the pcx decoder.
#include "fuzz/codec_fuzz.h"
#include "platform/codecs/pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzCodec(data, size, PcxDecode);
}
