// Feeds arbitrary bytes to the ilbm decoder.
#include "fuzz/codec_fuzz.h"
#include "platform/codecs/ilbm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzCodec(data, size, IlbmDecode);
}
