/*
 * Converts an image in place to 32 bits and derives its alpha from weighted brightness.
 */
#include "winobj/image_alpha.h"

#include <cmath>
#include <cstddef>

#include "platform/image.h"
#include "winobj/bitmap.h"

std::int32_t AlphaFromLuminance(Image* image) {
  if (!ImageUsable(image)) return 0;
  image->ConvertTo(IMG_ARGB8888);
  if (!ImageUsable(image) || image->format != IMG_ARGB8888) return 0;
  for (std::int32_t y = 0; y < image->height; ++y) {
    std::uint8_t* p = image->pixels + std::ptrdiff_t(y) * image->pitch;
    // The weights add up to 1, so 255 in all three bytes gives 255.
    for (std::int32_t x = 0; x < image->width; ++x, p += 4)
      p[3] = std::uint8_t(std::lround(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]));
  }
  return 1;
}
