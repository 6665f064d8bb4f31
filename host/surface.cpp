/*
 * Stores pixels in one tightly packed byte vector and combines rectangles of it byte by byte.
 * Drawing goes through row pointers, which do no bounds checks, so pixel access tests its
 * coordinates and rectangles are clipped before a row is touched. Blits choose a bitwise operation
 * by code and hand it to one shared clipping loop.
 */
#include "host/surface.h"

#include <algorithm>

namespace host {

Surface::Surface(int width, int height) { Resize(width, height); }

void Surface::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  std::vector<std::uint8_t> next(std::size_t(width) * std::size_t(height) * 3u, 0);
  const int keepW = std::min(width, width_), keepH = std::min(height, height_);
  // Row still uses the old width_ here, so the members change only after the copy; updating them
  // earlier would read the old rows at the wrong stride.
  for (int y = 0; y < keepH; ++y)
    std::copy_n(Row(y), std::size_t(keepW) * 3u, next.data() + std::size_t(y) * std::size_t(width) * 3u);
  pixels_.swap(next);
  width_ = width;
  height_ = height;
}

std::uint32_t Surface::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kInvalidColour;
  const std::uint8_t* p = Row(y) + 3 * x;
  // Memory order is blue, green, red: bytes 10 20 30 (hex) come back as 0x102030, and SetPixel
  // splits that word into the same bytes.
  return PackRgb(p[2], p[1], p[0]);
}

bool Surface::SetPixel(int x, int y, std::uint32_t colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  std::uint8_t* p = Row(y) + 3 * x;
  p[0] = std::uint8_t(colour >> 16);
  p[1] = std::uint8_t(colour >> 8);
  p[2] = std::uint8_t(colour);
  return true;
}

void Surface::Fill(int left, int top, int right, int bottom, std::uint8_t r, std::uint8_t g,
                   std::uint8_t b) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width_);
  bottom = std::min(bottom, height_);
  // Edges that cross after clipping leave the loops empty, so an inverted or wholly outside
  // rectangle draws nothing.
  for (int y = top; y < bottom; ++y) {
    std::uint8_t* p = Row(y) + 3 * left;
    for (int x = left; x < right; ++x, p += 3) {
      p[0] = b;
      p[1] = g;
      p[2] = r;
    }
  }
}

namespace {
// Moving a destination edge moves the source start with it, and the reverse: x = -2, w = 10, sx =
// 0 becomes x = 0, w = 8, sx = 2, so the remaining pixels keep their pairing.
template <class Op>
void Combine(Surface& dest, int x, int y, int w, int h, const Surface* source, int sx, int sy,
             Op op) {
  // Clip against the destination, then against the source when there is one.
  if (x < 0) { w += x; sx -= x; x = 0; }
  if (y < 0) { h += y; sy -= y; y = 0; }
  w = std::min(w, dest.Width() - x);
  h = std::min(h, dest.Height() - y);
  if (source != nullptr) {
    if (sx < 0) { w += sx; x -= sx; sx = 0; }
    if (sy < 0) { h += sy; y -= sy; sy = 0; }
    w = std::min(w, source->Width() - sx);
    h = std::min(h, source->Height() - sy);
  }
  if (w <= 0 || h <= 0) return;
  for (int row = 0; row < h; ++row) {
    std::uint8_t* d = dest.Row(y + row) + 3 * x;
    const std::uint8_t* s = source != nullptr ? source->Row(sy + row) + 3 * sx : nullptr;
    // op sees one colour byte at a time, not whole pixels, which suits bitwise operations.
    for (int i = 0; i < 3 * w; ++i) d[i] = op(d[i], s != nullptr ? s[i] : std::uint8_t(0));
  }
}
}  // namespace

bool Blit(Surface& dest, int x, int y, int w, int h, const Surface* source, int sx, int sy,
          std::uint32_t rop) {
  using B = std::uint8_t;
  switch (rop) {
    case kRopSourceCopy:
      if (source == nullptr) return false;
      if (source == &dest) {
        // An overlapping copy within one surface goes through a copy of it.
        const Surface copy = *source;
        Combine(dest, x, y, w, h, &copy, sx, sy, [](B, B s) { return s; });
      } else {
        Combine(dest, x, y, w, h, source, sx, sy, [](B, B s) { return s; });
      }
      return true;
    case kRopSourcePaint:
      if (source == nullptr) return false;
      Combine(dest, x, y, w, h, source, sx, sy, [](B d, B s) { return B(d | s); });
      return true;
    case kRopDestInvert:
      Combine(dest, x, y, w, h, nullptr, 0, 0, [](B d, B) { return B(~d); });
      return true;
    case kRopNotSourceErase:
      if (source == nullptr) return false;
      Combine(dest, x, y, w, h, source, sx, sy, [](B d, B s) { return B(~(d | s)); });
      return true;
    default:
      return false;
  }
}

}  // namespace host
