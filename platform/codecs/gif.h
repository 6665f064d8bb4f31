// GIF87a and GIF89a images, LZW-decoded into format 8.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/codecs/codec_registry.h"
#include "platform/codecs/decoded_image.h"

// Decodes the last image of the file with its local or the global colour
// table (a file without any gets a grey ramp); rows stay in data order. A
// truncated or corrupt image fails.
bool GifDecode(const uint8_t* data, size_t size, DecodedImage& out);

// ".gif": loads; saving is not offered.
class GifCodec : public ImageCodec {
 public:
  GifCodec() : ImageCodec(".gif") {}
  int Load(Image* image, const char* file, void* options) override;
  int Save(Image* image, const char* file, void* options) override;
};
