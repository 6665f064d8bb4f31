/*
 * Allocates pixel and palette buffers for the decoders, refusing sizes beyond the shared limits
 * before asking for memory.
 */
#include "platform/codecs/decoded_image.h"

#include <cstring>
#include <new>

bool DecodedSizeAllowed(int64_t w, int64_t h) {
  // The side checks come first, so the product is at most 32767 * 32767 and cannot overflow.
  return w >= 1 && h >= 1 && w <= kMaxDecodedSide && h <= kMaxDecodedSide && w * h <= kMaxDecodedPixels;
}

bool DecodedImage::Allocate(int64_t w, int64_t h, int32_t fmt, int32_t bpp) {
  pixels.reset();
  if (!DecodedSizeAllowed(w, h) || bpp < 1 || bpp > 4) return false;
  const size_t bytes = static_cast<size_t>(w * h * bpp);
  pixels.reset(new (std::nothrow) uint8_t[bytes]);
  if (!pixels) return false;
  std::memset(pixels.get(), 0, bytes);
  // Sizes are stored only once the buffer exists.
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  format = fmt;
  bytesPerPixel = bpp;
  return true;
}

bool DecodedImage::AllocatePalette() {
  palette.reset(new (std::nothrow) uint8_t[768]);
  if (!palette) return false;
  std::memset(palette.get(), 0, 768);
  return true;
}

bool DecodedImage::EnsurePalette() {
  // Having nothing to do counts as success, so false means that memory ran out.
  if (format != 8 || palette) return true;
  if (!AllocatePalette()) return false;
  for (int i = 0; i < 256; ++i) {
    palette[i * 3 + 0] = palette[i * 3 + 1] = palette[i * 3 + 2] = static_cast<uint8_t>(i);
  }
  return true;
}
