// Truevision targa images: types 1, 2, 9 and 10.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/codecs/codec_registry.h"
#include "platform/codecs/decoded_image.h"

// Decodes colour-mapped (8-bit indices, 24-bit map of at most 256 entries)
// and true-colour (8, 16, 24, 32 bits) images, plain or run-length; 16-bit
// pixels become format 15, 8-bit true colour a grey-ramp format 8.
bool TgaDecode(const uint8_t* data, size_t size, DecodedImage& out);

// ".tga": loads; saving is not offered.
class TgaCodec : public ImageCodec {
 public:
  TgaCodec() : ImageCodec(".tga") {}
  int Load(Image* image, const char* file, void* options) override;
  int Save(Image* image, const char* file, void* options) override;
};
