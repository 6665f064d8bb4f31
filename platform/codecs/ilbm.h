// IFF interleaved bitmaps: 1-8 planes with a colour map, extra half-brite,
// HAM6, HAM8 and 24-plane true colour.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/codecs/codec_registry.h"
#include "platform/codecs/decoded_image.h"

// Camg mode bits.
inline constexpr uint32_t kIlbmModeHam = 0x800;
inline constexpr uint32_t kIlbmModeHalfBrite = 0x80;

// Decodes a FORM ILBM: indexed images give format 8, HAM and 24-plane images
// format 24. Plane counts other than 1-8 and 24 and chunks that run past the
// file are refused.
bool IlbmDecode(const uint8_t* data, size_t size, DecodedImage& out);

// ".iff;.lbm;.ham;.ham8;.ilbm;.ehb": loads; saving is not offered.
class IffCodec : public ImageCodec {
 public:
  IffCodec() : ImageCodec(".iff;.lbm;.ham;.ham8;.ilbm;.ehb") {}
  int Load(Image* image, const char* file, void* options) override;
  int Save(Image* image, const char* file, void* options) override;
};
