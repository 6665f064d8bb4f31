// A software drawing surface standing in for the desktop's device contexts and
// bitmaps: packed rows of blue, green, red bytes, top row first. Every
// operation is clipped to the surfaces it touches.
#pragma once
#include <cstdint>
#include <vector>

namespace host {

// Raster operations of a blit, by their classic codes.
enum RasterOp : std::uint32_t {
  kRopSourceCopy = 0x00CC0020,     // dest = source
  kRopSourcePaint = 0x00EE0086,    // dest = source | dest
  kRopDestInvert = 0x00550009,     // dest = ~dest (source unused)
  kRopNotSourceErase = 0x001100A6, // dest = ~(source | dest)
};

// A colour word as the desktop packs it: red in bits 0-7, green 8-15, blue 16-23.
inline constexpr std::uint32_t PackRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16;
}
// GetPixel's answer for a point outside the surface.
inline constexpr std::uint32_t kInvalidColour = 0xFFFFFFFFu;

class Surface {
 public:
  Surface() = default;
  // A black surface; sizes below 0 count as 0.
  Surface(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Pitch() const { return width_ * 3; }
  std::uint8_t* Row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(Pitch()); }
  const std::uint8_t* Row(int y) const {
    return pixels_.data() + std::size_t(y) * std::size_t(Pitch());
  }

  // New size; the overlapping top-left part is kept, the rest is black.
  void Resize(int width, int height);

  // The colour at (x, y) (PackRgb), kInvalidColour outside.
  std::uint32_t GetPixel(int x, int y) const;
  // Sets (x, y) to the colour; false outside.
  bool SetPixel(int x, int y, std::uint32_t colour);
  // Fills the rectangle [left, right) x [top, bottom) with one colour.
  void Fill(int left, int top, int right, int bottom, std::uint8_t r, std::uint8_t g,
            std::uint8_t b);

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// Combines a w x h block of the source from (sx, sy) into the destination at
// (x, y) by the raster operation; the source may be null for kRopDestInvert.
// The block is clipped to both surfaces. False for an unknown operation or a
// missing source.
bool Blit(Surface& dest, int x, int y, int w, int h, const Surface* source, int sx, int sy,
          std::uint32_t rop);

}  // namespace host
