// Helpers shared by the Image implementation files (not for other callers).
#pragma once

#include <cstddef>
#include <cstdint>

class Image;

namespace image_detail {

// new (std::nothrow) uint8_t[bytes]() or null; null also for a negative size
// or one beyond what the image fields can describe.
uint8_t* AllocBytes(int64_t bytes);

// A 256-step grey ramp palette (R = G = B = index), used wherever a
// palettised image arrives without a palette of its own.
const uint8_t* GreyRamp();

// The image's palette, or the grey ramp when it has none.
const uint8_t* PaletteOf(const Image& image);

// True when the image is valid and carries no error.
bool Usable(const Image& image);

// Replaces the pixel buffer and the fields that describe it; the image ends
// packed (pitch = width * bytes per pixel).
void ReplacePixels(Image& image, uint8_t* pixels, int format);

// Converts n pixels of the source format (palette for 8 and 11; null reads
// as the grey ramp) to the target format with the same rules as
// Image::ConvertTo's row converters. False for an unknown format.
bool ConvertRun(int sourceFormat, const uint8_t* palette, const uint8_t* src, int target, uint8_t* dst,
                int64_t n);

}  // namespace image_detail
