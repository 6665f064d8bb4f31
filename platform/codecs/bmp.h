// Windows bitmap decoding and encoding over bytes in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/codecs/codec_registry.h"
#include "platform/codecs/decoded_image.h"
#include "platform/codecs/image_view.h"

// File header (14 bytes) plus information header (40 bytes).
inline constexpr size_t kBmpHeaderBytes = 54;

// Compression codes of run-length bitmaps, which are refused.
inline constexpr uint32_t kBmpRle8 = 1;
inline constexpr uint32_t kBmpRle4 = 2;

// Decodes an uncompressed bitmap of 1, 4, 8, 16, 24 or 32 bits (16-bit
// pixels stay 5-6-5 words whatever the compression field says); false for
// run-length data and anything malformed or truncated.
bool BmpDecode(const uint8_t* data, size_t size, DecodedImage& out);
// Encodes formats 8 (with palette: 8 bits), 15, 16, 24 and 32 (24 bits);
// false for any other format or a format-8 image without palette.
bool BmpEncode(const ImageView& image, std::vector<uint8_t>& out);

// ".bmp": loads uncompressed bitmaps; saves formats 8, 15, 16, 24 and 32.
class BmpCodec : public ImageCodec {
 public:
  BmpCodec() : ImageCodec(".bmp") {}
  int Load(Image* image, const char* file, void* options) override;
  int Save(Image* image, const char* file, void* options) override;
};
