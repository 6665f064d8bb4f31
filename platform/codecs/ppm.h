// Netpbm colour pixmaps (P3 text and P6 raw samples).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/codecs/codec_registry.h"
#include "platform/codecs/decoded_image.h"
#include "platform/codecs/image_view.h"

// Longest token (magic, number or comment) a pixmap may hold.
inline constexpr size_t kPpmMaxToken = 256;

// Decodes P3 or P6 into format 24; the file's three samples of a pixel fill
// the pixel's three bytes in file order. Samples are scaled to 0..254/255 by
// the maximum value, samples above it clamped.
bool PpmDecode(const uint8_t* data, size_t size, DecodedImage& out);
// Encodes a format-24 image as P6 with maximum 255, its bytes as they stand.
bool PpmEncode24(const ImageView& image, std::vector<uint8_t>& out);

// ".ppm": loads P3 and P6; saves formats 8, 15, 16, 24 and 32 as P6.
class PpmCodec : public ImageCodec {
 public:
  PpmCodec() : ImageCodec(".ppm") {}
  int Load(Image* image, const char* file, void* options) override;
  int Save(Image* image, const char* file, void* options) override;
};
