// Pixels a codec decoded, before they are handed to an Image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Largest image any codec will allocate (pixels); larger headers are refused
// before anything is allocated.
inline constexpr int64_t kMaxDecodedPixels = int64_t{1} << 25;
// Largest side of an image in any codec.
inline constexpr int32_t kMaxDecodedSide = 32767;

struct DecodedImage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t format = 0;         // ImageFormat code
  int32_t bytesPerPixel = 0;
  std::unique_ptr<uint8_t[]> pixels;   // width * height * bytesPerPixel bytes
  std::unique_ptr<uint8_t[]> palette;  // 768 bytes R, G, B, or null

  // Sets the sizes and allocates zeroed pixels; false (nothing kept) when a
  // side is out of 1..kMaxDecodedSide, the image is too large or memory runs out.
  bool Allocate(int64_t w, int64_t h, int32_t fmt, int32_t bpp);
  // Allocates a zeroed 768-byte palette; false when memory runs out.
  bool AllocatePalette();
  // Gives a format-8 image without a palette the ramp 0..255 in every entry.
  bool EnsurePalette();
  size_t PixelBytes() const {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bytesPerPixel);
  }
  void Reset() { *this = DecodedImage(); }
};

// Whether width * height pixels fit the limits above.
bool DecodedSizeAllowed(int64_t w, int64_t h);
