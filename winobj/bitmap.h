// A bitmap of the display made from an Image, drawn tiled into rectangles of
// a device context. Unusable (status 1) for a missing image or one narrower or
// lower than one pixel, so drawing always advances.
#pragma once
#include <cstdint>
#include <memory>

#include "winobj/gdi.h"
#include "winobj/wobject.h"

class Image;

// True for an image with pixels, at least 1 x 1, without error.
bool ImageUsable(const Image* image);

class WObjectBitmap : public WObject {
 public:
  // Status 0, 1 (no or unusable image) or 2 (library not initialised). An
  // image in another format than 24 is converted on a copy; the caller's
  // image stays as it is.
  explicit WObjectBitmap(Image* image);
  ~WObjectBitmap() override;

  // Tiles the bitmap over (left, top)-(right, bottom) from its top-left
  // corner; the last column and row of tiles are cut at the rectangle.
  // Nothing unless usable, with a context and a rectangle at least 1 x 1.
  void Draw(DeviceContext dc, std::int32_t left, std::int32_t top, std::int32_t right,
            std::int32_t bottom) const;

  // Replaces the bits with the image's when it has the bitmap's size (the
  // image is converted to format 24 in place): 1, else 0.
  std::int32_t Update(DeviceContext dc, Image* image);

  const host::Surface* Pixels() const { return bitmap.get(); }

  std::unique_ptr<host::Surface> bitmap;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Copies a format-24 image row by row (its pitch may exceed width x 3) into
// the surface's top-left corner.
void CopyImageToSurface(const Image& image, host::Surface& surface);
