// ZSoft paintbrush images with one (indexed) or three (RGB) 8-bit planes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/codecs/codec_registry.h"
#include "platform/codecs/decoded_image.h"

// Decodes run-length PCX: one plane gives format 8 with the 768-byte palette
// that follows the marker byte after the image data (missing bytes are 0),
// three planes give format 32 with alpha 255.
bool PcxDecode(const uint8_t* data, size_t size, DecodedImage& out);

// ".pcx": loads; saving is not offered.
class PcxCodec : public ImageCodec {
 public:
  PcxCodec() : ImageCodec(".pcx") {}
  int Load(Image* image, const char* file, void* options) override;
  int Save(Image* image, const char* file, void* options) override;
};
