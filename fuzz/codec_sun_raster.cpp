// Feeds arbitrary bytes to the sun_raster decoder.
#include "fuzz/codec_fuzz.h"
#include "platform/codecs/sun_raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzCodec(data, size, SunRasterDecode, SunRasterEncode);
}
