// Feeds arbitrary bytes to the gif decoder.
#include "fuzz/codec_fuzz.h"
#include "platform/codecs/gif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzCodec(data, size, GifDecode);
}
