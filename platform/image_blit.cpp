// Image::Tile: covers a rectangle with copies of a source image, clipped to
// the destination, with a transfer rule per pair of formats (alpha-tested,
// blended or plain copies).
#include <algorithm>
#include <cstring>

#include "platform/image.h"
#include "platform/image_detail.h"

namespace {

inline unsigned Word(const uint8_t* p) { return static_cast<unsigned>(p[0] | (p[1] << 8)); }
inline void PutWord(uint8_t* p, unsigned v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// source * a / max + dest * (1 - a / max), truncated.
inline unsigned Mix(unsigned s, unsigned d, unsigned a, unsigned max) {
  const double f = static_cast<double>(a) / max;
  return static_cast<unsigned>(s * f + d * (1.0 - f));
}

// Bit fields of the 2-byte formats: shift and width of alpha, red, green,
// blue. An alpha width of 0 means no alpha field (opaque).
struct Fields {
  int shift[4];
  int bits[4];
};
const Fields* FieldsOf(int format) {
  static const Fields k14 = {{15, 10, 5, 0}, {1, 5, 5, 5}};
  static const Fields k15 = {{15, 10, 5, 0}, {1, 5, 5, 5}};
  static const Fields k16 = {{0, 11, 5, 0}, {0, 5, 6, 5}};
  static const Fields k17 = {{12, 8, 4, 0}, {4, 4, 4, 4}};
  switch (format) {
    case IMG_XRGB1555: return &k14;
    case IMG_ARGB1555: return &k15;
    case IMG_RGB565: return &k16;
    case IMG_ARGB4444: return &k17;
    default: return nullptr;
  }
}

inline unsigned Field(unsigned v, const Fields& f, int i) { return (v >> f.shift[i]) & ((1u << f.bits[i]) - 1); }

// Between two different 2-byte formats: channels widened to 8 bits by a left
// shift, blended by the source alpha, narrowed by a right shift; the
// destination's alpha field becomes its maximum.
void ConvertingRow(const uint8_t* s, uint8_t* d, int64_t n, const Fields& sf, const Fields& df) {
  const unsigned amax = sf.bits[0] ? (1u << sf.bits[0]) - 1 : 1;
  for (int64_t i = 0; i < n; ++i, s += 2, d += 2) {
    const unsigned sv = Word(s);
    const unsigned a = sf.bits[0] ? Field(sv, sf, 0) : amax;
    if (a == 0) continue;
    const unsigned dv = Word(d);
    unsigned out = df.bits[0] ? ((1u << df.bits[0]) - 1) << df.shift[0] : 0;
    for (int c = 1; c < 4; ++c) {
      unsigned v = Field(sv, sf, c) << (8 - sf.bits[c]);
      if (a != amax) v = Mix(v, Field(dv, df, c) << (8 - df.bits[c]), a, amax);
      out |= (v >> (8 - df.bits[c])) << df.shift[c];
    }
    PutWord(d, out);
  }
}

void Row1555(const uint8_t* s, uint8_t* d, int64_t n) {
  for (int64_t i = 0; i < n; ++i, s += 2, d += 2)
    if (s[1] & 0x80) std::memcpy(d, s, 2);
}

void Row4444(const uint8_t* s, uint8_t* d, int64_t n) {
  for (int64_t i = 0; i < n; ++i, s += 2, d += 2) {
    const unsigned sv = Word(s);
    const unsigned a = sv >> 12;
    if (a == 0) continue;
    if (a == 15) {
      std::memcpy(d, s, 2);
      continue;
    }
    const unsigned dv = Word(d);
    unsigned out = 0xF000;
    for (int sh = 0; sh < 12; sh += 4) out |= Mix((sv >> sh) & 15, (dv >> sh) & 15, a, 15) << sh;
    PutWord(d, out);
  }
}

// A source pixel whose bits 15-12 (the high nibble of its green byte) are
// all 0 is skipped, whatever its alpha.
void Row8888(const uint8_t* s, uint8_t* d, int64_t n) {
  for (int64_t i = 0; i < n; ++i, s += 4, d += 4) {
    if ((s[1] & 0xF0) == 0) continue;
    if (s[3] == 255) {
      std::memcpy(d, s, 4);
      continue;
    }
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(Mix(s[c], d[c], s[3], 255));
    d[3] = 255;
  }
}

void TransferRow(int sfmt, int dfmt, const uint8_t* s, uint8_t* d, int64_t n, int bpp) {
  if (sfmt != dfmt) {
    ConvertingRow(s, d, n, *FieldsOf(sfmt), *FieldsOf(dfmt));
    return;
  }
  switch (sfmt) {
    case IMG_ARGB1555: Row1555(s, d, n); return;
    case IMG_ARGB4444: Row4444(s, d, n); return;
    case IMG_ARGB8888: Row8888(s, d, n); return;
    default: std::memcpy(d, s, static_cast<size_t>(n * bpp)); return;
  }
}

}  // namespace

int Image::Tile(const Rect& rect, const Image* source) {
  if (!source || !image_detail::Usable(*source)) return 0;
  if (source->format != format && !(FieldsOf(source->format) && FieldsOf(format))) return 0;
  if (!image_detail::Usable(*this)) return 0;
  const int64_t sw = source->width, sh = source->height;
  if (sw <= 0 || sh <= 0 || !source->pixels) return 1;
  const Rect r = rect.Normalized();
  // Only the part of the rectangle inside this image is visited; each cell
  // of the source-sized grid anchored at the rectangle's corner is cut to it.
  const int64_t x0 = std::max<int64_t>(r.left, 0), x1 = std::min<int64_t>(r.right, width);
  const int64_t y0 = std::max<int64_t>(r.top, 0), y1 = std::min<int64_t>(r.bottom, height);
  const int bpp = bytesPerPixel;
  for (int64_t dy = y0; dy < y1; ++dy) {
    const uint8_t* srow = source->pixels + ((dy - r.top) % sh) * source->pitch;
    uint8_t* drow = pixels + dy * pitch;
    for (int64_t dx = x0; dx < x1;) {
      const int64_t sx = (dx - r.left) % sw;
      const int64_t n = std::min(sw - sx, x1 - dx);
      TransferRow(source->format, format, srow + sx * bpp, drow + dx * bpp, n, bpp);
      dx += n;
    }
  }
  return 1;
}
