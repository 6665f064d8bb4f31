// Image::Resize: fixed-point bilinear resampling driven by two tables (the
// four corner weights per sixteenth of a pixel, and a byte multiply table),
// so the inner loop does only lookups and additions. One-byte formats are
// sampled by nearest neighbour.
#include <cstring>

#include "platform/image.h"
#include "platform/image_detail.h"

namespace {

struct ResizeTables {
  // weight[k][fy * 16 + fx]: corner k (top-left, top-right, bottom-left,
  // bottom-right) of the sample at (fx, fy) sixteenths, times 255.5, << 8.
  uint32_t weight[4][256];
  uint8_t mul[256][256];  // (a * b) >> 8

  ResizeTables() {
    for (int fy = 0; fy < 16; ++fy) {
      for (int fx = 0; fx < 16; ++fx) {
        const double x = fx / 16.0, y = fy / 16.0;
        const double w[4] = {(1 - y) * (1 - x), (1 - y) * x, y * (1 - x), y * x};
        for (int k = 0; k < 4; ++k) weight[k][fy * 16 + fx] = static_cast<uint32_t>(w[k] * 255.5) << 8;
      }
    }
    for (int a = 0; a < 256; ++a)
      for (int b = 0; b < 256; ++b) mul[a][b] = static_cast<uint8_t>((a * b) >> 8);
  }
};

const ResizeTables& Tables() {
  static const ResizeTables tables;
  return tables;
}

void NearestNeighbour(const Image& img, uint8_t* out, int nw, int nh, int64_t xstep, int64_t ystep) {
  for (int j = 0; j < nh; ++j) {
    const uint8_t* srow = img.pixels + ((j * ystep) >> 16) * img.pitch;
    for (int i = 0; i < nw; ++i) *out++ = srow[(i * xstep) >> 16];
  }
}

void Bilinear(const Image& img, uint8_t* out, int nw, int nh, int64_t xstep, int64_t ystep) {
  const ResizeTables& t = Tables();
  const int64_t w = img.width, h = img.height;
  for (int j = 0; j < nh; ++j) {
    const int64_t ry = j * ystep;
    const int64_t sy = ry >> 16;
    const int fy = static_cast<int>((ry >> 12) & 15);
    // The row below is the next one, unless the next output row already
    // samples at or beyond the last source row: then this row is used again.
    const int64_t below = (((j + 1) * ystep) >> 16) >= h - 1 ? sy : sy + 1;
    const uint8_t* top = img.pixels + sy * img.pitch;
    const uint8_t* bot = img.pixels + below * img.pitch;
    for (int i = 0; i < nw; ++i, out += 4) {
      const int64_t rx = i * xstep;
      const int64_t sx = rx >> 16;
      const int fx = static_cast<int>((rx >> 12) & 15);
      const int64_t right = sx < w - 1 ? sx + 1 : sx;
      const int k = fy * 16 + fx;
      const uint8_t* m0 = t.mul[t.weight[0][k] >> 8];
      const uint8_t* m1 = t.mul[t.weight[1][k] >> 8];
      const uint8_t* m2 = t.mul[t.weight[2][k] >> 8];
      const uint8_t* m3 = t.mul[t.weight[3][k] >> 8];
      const uint8_t* p0 = top + sx * 4;
      const uint8_t* p1 = top + right * 4;
      const uint8_t* p2 = bot + sx * 4;
      const uint8_t* p3 = bot + right * 4;
      for (int c = 0; c < 4; ++c)
        out[c] = static_cast<uint8_t>(m0[p0[c]] + m1[p1[c]] + m2[p2[c]] + m3[p3[c]]);
    }
  }
}

}  // namespace

void Image::Resize(int newWidth, int newHeight) {
  if (!image_detail::Usable(*this)) return;
  if (newWidth < 1 || newHeight < 1) {
    error = IMAGE_BAD_PARAMETERS;
    return;
  }
  if (newWidth == width && newHeight == height) return;
  if (width < 1 || height < 1 || !pixels || bytesPerPixel == 0) return;  // nothing to sample
  const int64_t count = static_cast<int64_t>(newWidth) * newHeight;
  const int64_t xstep = (static_cast<int64_t>(width) << 16) / newWidth;
  const int64_t ystep = (static_cast<int64_t>(height) << 16) / newHeight;

  // One-byte formats (palette, grey, 3-3-2) keep their format and palette;
  // the others are resampled as 32-bit pixels and converted back.
  const bool nearest = bytesPerPixel == 1;
  const int original = format;
  if (!nearest) {
    ConvertTo(IMG_ARGB8888);
    if (!image_detail::Usable(*this) || format != IMG_ARGB8888) return;
  }
  uint8_t* out = image_detail::AllocBytes(count * bytesPerPixel);
  if (!out) {
    error = IMAGE_OUT_OF_MEMORY;
    return;
  }
  (nearest ? NearestNeighbour : Bilinear)(*this, out, newWidth, newHeight, xstep, ystep);
  width = newWidth;
  height = newHeight;
  pixelCount = static_cast<int32_t>(count);
  image_detail::ReplacePixels(*this, out, format);
  if (format != original) ConvertTo(original);
}
