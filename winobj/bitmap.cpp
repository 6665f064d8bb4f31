/*
 * Keeps a picture as a host surface and paints it as a repeating tile. The constructor builds the
 * surface from 24-bit pixels and reports success only as its last step, so Draw and Update rely on
 * status to know that the bitmap exists and is at least 1 x 1. Update overwrites the pixels of
 * that same surface and never resizes it.
 */
#include "winobj/bitmap.h"

#include <algorithm>
#include <cstring>

#include "platform/image.h"
#include "winobj/library.h"

// The null test must come first, as the later ones read the image. Callers repeat this check after
// ConvertTo, because they judge a conversion by the state it leaves.
bool ImageUsable(const Image* image) {
  return image != nullptr && image->IsOk() && image->valid != 0 && image->pixels != nullptr &&
         image->width >= 1 && image->height >= 1;
}

// Copies only the area common to both; the rest of a larger surface keeps its contents. Each row
// is located separately, since image and surface rows may differ in length.
void CopyImageToSurface(const Image& image, host::Surface& surface) {
  const int w = std::min(image.width, surface.Width());
  const int h = std::min(image.height, surface.Height());
  for (int y = 0; y < h; ++y)
    std::memcpy(surface.Row(y), image.pixels + std::ptrdiff_t(y) * image.pitch, std::size_t(w) * 3u);
}

WObjectBitmap::WObjectBitmap(Image* image) {
  // Failure is set in advance, so each plain early return below leaves the right status.
  status = kWObjectFailed;
  if (!LibraryInitialised()) {
    status = kWObjectNoLibrary;
    return;
  }
  if (!ImageUsable(image)) return;
  // Declared outside the branch because source may point to this copy until the pixels are in the
  // surface.
  std::unique_ptr<Image> copy;
  const Image* source = image;
  if (image->format != IMG_RGB888) {
    copy.reset(image->Clone());
    if (copy == nullptr) return;
    copy->ConvertTo(IMG_RGB888);
    if (!ImageUsable(copy.get()) || copy->format != IMG_RGB888) return;
    source = copy.get();
  }
  width = source->width;
  height = source->height;
  bitmap = std::make_unique<host::Surface>(width, height);
  CopyImageToSurface(*source, *bitmap);
  status = kWObjectOk;
}

WObjectBitmap::~WObjectBitmap() = default;

void WObjectBitmap::Draw(DeviceContext dc, std::int32_t left, std::int32_t top,
                         std::int32_t right, std::int32_t bottom) const {
  if (status != kWObjectOk || dc == nullptr || right - left < 1 || bottom - top < 1) return;
  // Tiles start at the rectangle's corner and the last one is cut: a width of 250 with a 100-pixel
  // bitmap is drawn as 100, 100 and 50.
  for (std::int32_t y = top; y < bottom; y += height) {
    const std::int32_t h = std::min(bottom - y, height);
    for (std::int32_t x = left; x < right; x += width) {
      const std::int32_t w = std::min(right - x, width);
      host::Blit(*dc, x, y, w, h, bitmap.get(), 0, 0, host::kRopSourceCopy);
    }
  }
}

std::int32_t WObjectBitmap::Update(DeviceContext, Image* image) {
  // The size is compared before converting, so an image that does not match is left in its own
  // format.
  if (status != kWObjectOk || !ImageUsable(image) || image->width != width ||
      image->height != height)
    return 0;
  image->ConvertTo(IMG_RGB888);
  // If the conversion fails, the bitmap still holds its previous pixels.
  if (!ImageUsable(image) || image->format != IMG_RGB888) return 0;
  CopyImageToSurface(*image, *bitmap);
  return 1;
}
