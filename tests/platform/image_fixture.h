// Small helpers for the Image tests: images made from literal bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/image.h"

// A width x height image of the format whose pixel bytes are `bytes`
// (repeated to fill the image when shorter).
inline std::unique_ptr<Image> MakeImage(int format, int width, int height, const std::vector<uint8_t>& bytes) {
  auto img = std::make_unique<Image>(width, height, format);
  const size_t n = static_cast<size_t>(img->pixelCount) * img->bytesPerPixel;
  for (size_t i = 0; i < n && !bytes.empty(); ++i) img->pixels[i] = bytes[i % bytes.size()];
  return img;
}

inline std::vector<uint8_t> PixelBytes(const Image& img) {
  return std::vector<uint8_t>(img.pixels, img.pixels + static_cast<size_t>(img.pixelCount) * img.bytesPerPixel);
}

// The bytes of pixel (x, y) of a packed image.
inline std::vector<uint8_t> PixelAt(const Image& img, int x, int y) {
  const uint8_t* p = img.pixels + (static_cast<size_t>(y) * img.width + x) * img.bytesPerPixel;
  return std::vector<uint8_t>(p, p + img.bytesPerPixel);
}
