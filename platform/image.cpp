// Image construction, error texts, clone, crop and the small helpers shared
// by the other Image files.
#include "platform/image.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/image_detail.h"

namespace image_detail {

// Returns zeroed memory that the caller frees with delete[]. A size of 0 still gives a non-null
// pointer, so null always means failure.
uint8_t* AllocBytes(int64_t bytes) {
  if (bytes < 0 || bytes > std::numeric_limits<int32_t>::max()) return nullptr;
  return new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]();
}

const uint8_t* GreyRamp() {
  static const struct Ramp {
    uint8_t rgb[kPaletteBytes];
    Ramp() {
      for (int i = 0; i < 256; ++i) rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = static_cast<uint8_t>(i);
    }
  } ramp;
  return ramp.rgb;
}

// The result may be the shared static ramp, so callers must neither free nor write through it.
const uint8_t* PaletteOf(const Image& image) { return image.palette ? image.palette : GreyRamp(); }

bool Usable(const Image& image) { return image.valid != 0 && image.error == 0; }

// Takes ownership of pixels, which must come from new[], and frees the old buffer, so finish
// reading that first. The width must already be final because the pitch is derived from it;
// pixelCount and palette are left alone.
void ReplacePixels(Image& image, uint8_t* pixels, int format) {
  delete[] image.pixels;
  image.pixels = pixels;
  image.format = format;
  image.bytesPerPixel = BytesPerPixel(format);
  image.pitch = image.width * image.bytesPerPixel;
}

}  // namespace image_detail

using image_detail::AllocBytes;

void Rect::Clear() { left = top = right = bottom = 0; }

void Rect::Set(int32_t l, int32_t t, int32_t r, int32_t b) {
  left = l;
  top = t;
  right = r;
  bottom = b;
}

bool Rect::IsEmpty() const { return left == right || top == bottom; }

Rect Rect::Normalized() const {
  return Rect(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
}

int BytesPerPixel(int format) {
  switch (format) {
    case IMG_PAL8: case IMG_GRAY8: case IMG_RGB332: case IMG_PAL8_KEYED: return 1;
    case IMG_XRGB1555: case IMG_ARGB1555: case IMG_RGB565: case IMG_ARGB4444: return 2;
    case IMG_RGB888: return 3;
    case IMG_ARGB8888: return 4;
    default: return 0;
  }
}

Image::Image() = default;

Image::Image(int w, int h, int f) {
  const int bpp = BytesPerPixel(f);
  // In 64 bits, 50000 x 50000 gives 2500000000, which is then refused; an int product would
  // overflow.
  const int64_t count = static_cast<int64_t>(w) * h;
  const int64_t bytes = count * bpp;
  const int64_t rowBytes = static_cast<int64_t>(w) * bpp;
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // The signs are tested separately because two negative sizes have a positive product. The row is
  // tested too, since a height of 0 makes the other totals 0 at any width.
  if (w < 0 || h < 0 || count > kMax || bytes > kMax || rowBytes > kMax) {
    error = IMAGE_BAD_PARAMETERS;
    valid = 0;
    return;
  }
  pixels = AllocBytes(bytes);
  if (f == IMG_PAL8 || f == IMG_PAL8_KEYED) palette = AllocBytes(kPaletteBytes);
  if (!pixels || ((f == IMG_PAL8 || f == IMG_PAL8_KEYED) && !palette)) {
    // One of the two may have succeeded. The size fields are not set yet, so a failed image keeps
    // them at 0.
    delete[] pixels;
    delete[] palette;
    pixels = palette = nullptr;
    error = IMAGE_OUT_OF_MEMORY;
    valid = 0;
    return;
  }
  width = w;
  height = h;
  pixelCount = static_cast<int32_t>(count);
  bytesPerPixel = bpp;
  pitch = static_cast<int32_t>(rowBytes);
  format = f;
}

// The result of Load is dropped here; callers learn of a failure from the error code.
Image::Image(const char* file) { Load(file); }

Image::Image(const char* file, void* options) { LoadWithOptions(file, options); }

Image::~Image() {
  delete[] pixels;
  delete[] palette;
}

const char* Image::GetErrorString() const {
  static const char* const kTexts[4] = {"Ok", "Invalid Parameters", "Out of memory", "Could not retrieve image"};
  return ErrorTableText(error, IMAGE_OK, kTexts, 4);
}

// The copy is a plain Image even when this object is of a derived class. Its size calculation uses
// pixelCount, so the mip levels of a texture are copied as well.
Image* Image::Clone() {
  if (!image_detail::Usable(*this)) return nullptr;
  // An image handed over with a wider pitch owns pitch * height bytes.
  const int64_t bytes = std::max(static_cast<int64_t>(bytesPerPixel) * pixelCount, static_cast<int64_t>(pitch) * height);
  Image* copy = new (std::nothrow) Image();
  // Each allocation is tried only if the one before it succeeded, so on failure pal is null and
  // needs no freeing.
  uint8_t* px = copy ? AllocBytes(bytes) : nullptr;
  uint8_t* pal = (px && palette) ? AllocBytes(kPaletteBytes) : nullptr;
  if (!copy || !px || (palette && !pal)) {
    delete copy;
    delete[] px;
    error = IMAGE_OUT_OF_MEMORY;
    return nullptr;
  }
  // An empty image may have null pixels, which must not reach memcpy.
  if (bytes > 0) std::memcpy(px, pixels, static_cast<size_t>(bytes));
  if (pal) std::memcpy(pal, palette, kPaletteBytes);
  copy->valid = valid;
  copy->width = width;
  copy->height = height;
  copy->pixelCount = pixelCount;
  copy->bytesPerPixel = bytesPerPixel;
  copy->pitch = pitch;
  copy->format = format;
  copy->pixels = px;
  copy->palette = pal;
  return copy;
}

Image* Image::Crop(const Rect& rect) {
  if (!image_detail::Usable(*this)) return nullptr;
  const Rect r = rect.Normalized();
  if (r.IsEmpty()) return nullptr;
  // Taken in 64 bits because the span of two int32 coordinates can exceed int32: -2000000000 to
  // 2000000000 is 4000000000.
  const int64_t cw = static_cast<int64_t>(r.right) - r.left;
  const int64_t ch = static_cast<int64_t>(r.bottom) - r.top;
  if (cw > std::numeric_limits<int32_t>::max() || ch > std::numeric_limits<int32_t>::max()) return nullptr;
  Image* out = new (std::nothrow) Image(static_cast<int>(cw), static_cast<int>(ch), format);
  if (!out) return nullptr;
  // The failure stays with the discarded result; this image's own error code does not change.
  if (out->Failed()) {
    delete out;
    return nullptr;
  }
  if (out->palette) std::memcpy(out->palette, image_detail::PaletteOf(*this), kPaletteBytes);
  // Rows of both images are packed: width * bytes per pixel.
  const int64_t bpp = bytesPerPixel;
  // Clips the columns to this image. With left -2, right 3 and width 10, x0 is 0 and x1 is 3, so
  // three pixels land in columns 2 to 4 of a row five wide.
  const int64_t x0 = std::max<int64_t>(r.left, 0);
  const int64_t x1 = std::min<int64_t>(r.right, width);
  for (int64_t y = 0; y < ch; ++y) {
    const int64_t sy = r.top + y;
    if (sy < 0 || sy >= height || x0 >= x1) continue;  // the result starts zeroed
    std::memcpy(out->pixels + (y * cw + (x0 - r.left)) * bpp, pixels + (sy * width + x0) * bpp,
                static_cast<size_t>((x1 - x0) * bpp));
  }
  return out;
}

// Source pixels A B become A A B B. The buffers must be separate, since the first pass already
// writes over the place of pixel 1. Any other pixel size, 3 bytes included, leaves dest untouched.
void DoublePixels(const uint8_t* source, uint8_t* dest, int count, int bytesPerPixel) {
  if (bytesPerPixel != 1 && bytesPerPixel != 2 && bytesPerPixel != 4) return;
  for (int i = 0; i < count; ++i) {
    std::memcpy(dest + 2 * i * bytesPerPixel, source + i * bytesPerPixel, bytesPerPixel);
    std::memcpy(dest + (2 * i + 1) * bytesPerPixel, source + i * bytesPerPixel, bytesPerPixel);
  }
}
