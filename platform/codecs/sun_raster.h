// Sun raster images: depths 1, 8, 24 and 32, plain, run-length or RGB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/codecs/codec_registry.h"
#include "platform/codecs/decoded_image.h"
#include "platform/codecs/image_view.h"

inline constexpr uint32_t kSunRasterMagic = 0x59A66A95;
inline constexpr size_t kSunRasterHeaderBytes = 32;

// Decodes a raster into format 8 (depths 1 and 8; a missing colour map gives
// black and white or a grey ramp), 24 (B, G, R) or 32 (B, G, R, 255); prints
// the header line to standard output.
bool SunRasterDecode(const uint8_t* data, size_t size, DecodedImage& out);
// Encodes format 8 (with its palette), 9 (a grey ramp map; also for format 8
// without a palette) or 24 as type 1.
bool SunRasterEncode(const ImageView& image, std::vector<uint8_t>& out);

// ".ras;.sun": loads; saves formats 8, 9 and 24 as they are, others as 24 bits.
class RasCodec : public ImageCodec {
 public:
  RasCodec() : ImageCodec(".ras;.sun") {}
  int Load(Image* image, const char* file, void* options) override;
  int Save(Image* image, const char* file, void* options) override;
};
