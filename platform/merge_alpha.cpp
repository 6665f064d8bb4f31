/*
 * Brings both images to one size and to their fixed formats, in place, then copies bytes row by
 * row using each image's own pitch.
 */
#include "platform/merge_alpha.h"

#include <cstddef>

#include "platform/image.h"

std::int32_t MergeAlpha(Image* colour, Image* alpha) {
  if (colour == nullptr || alpha == nullptr || !colour->IsOk() || !alpha->IsOk()) return 0;
  if (alpha->width != colour->width || alpha->height != colour->height)
    alpha->Resize(colour->width, colour->height);
  alpha->ConvertTo(IMG_GRAY8);
  colour->ConvertTo(IMG_ARGB8888);
  // Checked again after the resize and conversions, because the loops below rely on equal sizes
  // and these pixel layouts.
  if (!colour->IsOk() || !alpha->IsOk() || colour->format != IMG_ARGB8888 ||
      alpha->format != IMG_GRAY8 || alpha->width != colour->width ||
      alpha->height != colour->height)
    return 0;
  for (std::int32_t y = 0; y < colour->height; ++y) {
    const std::uint8_t* grey = alpha->pixels + static_cast<std::ptrdiff_t>(y) * alpha->pitch;
    std::uint8_t* row = colour->pixels + static_cast<std::ptrdiff_t>(y) * colour->pitch;
    // Alpha is byte 3 of a pixel: x = 2 writes row[11].
    for (std::int32_t x = 0; x < colour->width; ++x) row[4 * x + 3] = grey[x];
  }
  return 1;
}
