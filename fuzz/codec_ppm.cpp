// Feeds arbitrary bytes to the ppm decoder.
#include "fuzz/codec_fuzz.h"
#include "platform/codecs/ppm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzCodec(data, size, PpmDecode, PpmEncode24);
}
