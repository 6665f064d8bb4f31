// KiSS cel images, read as grey levels (the index values).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/codecs/codec_registry.h"
#include "platform/codecs/decoded_image.h"
#include "platform/codecs/image_view.h"

inline constexpr size_t kCelHeaderBytes = 32;

// Decodes the "KiSS" layout (4 or 8 bits per pixel) and the old headerless
// 4-bit layout into format 9; 4-bit values become value * 16. The 8-bit branch
// prints "readin" and "ok" lines to standard output.
bool CelDecode(const uint8_t* data, size_t size, DecodedImage& out);
// Encodes a format-9 image as an 8-bit "KiSS" cel.
bool CelEncode9(const ImageView& image, std::vector<uint8_t>& out);

// ".cel": loads; saves any image as 8-bit grey levels.
class CelCodec : public ImageCodec {
 public:
  CelCodec() : ImageCodec(".cel") {}
  int Load(Image* image, const char* file, void* options) override;
  int Save(Image* image, const char* file, void* options) override;
};
