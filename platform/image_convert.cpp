// Image::ConvertTo: direct row converters between the palette, 15-, 16-, 24-
// and 32-bit formats, and widening to / narrowing from 32 bits for the
// others. Every converter decodes a pixel to B, G, R, A bytes and encodes it
// again; the pairs are instantiated as one tight loop each.
#include <cstring>

#include "platform/image.h"
#include "platform/image_detail.h"
#include "platform/main_window.h"

namespace {

struct Bgra {
  uint8_t b, g, r, a;
};

inline uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void PutWord(uint8_t* p, unsigned v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline uint8_t B8(unsigned v) { return static_cast<uint8_t>(v); }

// ---- decoders: one source pixel to B, G, R, A --------------------------------

struct FromPalette {  // formats 8 and 11: a table of the 256 entries first
  Bgra table[256];
  explicit FromPalette(const uint8_t* pal) {
    for (int i = 0; i < 256; ++i) table[i] = {pal[i * 3 + 2], pal[i * 3 + 1], pal[i * 3], 255};
  }
  static constexpr int kBytes = 1;
  Bgra operator()(const uint8_t* p) const { return table[*p]; }
};
struct FromGray {
  static constexpr int kBytes = 1;
  Bgra operator()(const uint8_t* p) const { return {p[0], p[0], p[0], 255}; }
};
struct From332 {
  static constexpr int kBytes = 1;
  Bgra operator()(const uint8_t* p) const {
    const unsigned v = *p;
    return {B8((v & 3) << 6), B8((v & 0x1C) << 3), B8(v & 0xE0), 255};
  }
};
struct From1555X {  // format 14: the low bits of red and green come from the next field
  static constexpr int kBytes = 2;
  Bgra operator()(const uint8_t* p) const {
    const unsigned v = Word(p);
    return {B8((v & 31) << 3), B8(v >> 2), B8(v >> 7), 255};
  }
};
struct From1555 {
  static constexpr int kBytes = 2;
  Bgra operator()(const uint8_t* p) const {
    const unsigned v = Word(p);
    return {B8(v << 3), B8((v >> 2) & 0xF8), B8((v >> 7) & 0xF8), B8((v & 0x8000) ? 255 : 0)};
  }
};
struct From565 {
  static constexpr int kBytes = 2;
  Bgra operator()(const uint8_t* p) const {
    const unsigned v = Word(p);
    return {B8(v << 3), B8((v >> 3) & 0xFC), B8((v >> 8) & 0xF8), 255};
  }
};
struct From4444 {  // alpha and red/green take whole bytes of the word
  static constexpr int kBytes = 2;
  Bgra operator()(const uint8_t* p) const {
    const unsigned v = Word(p);
    return {B8((v & 15) << 4), B8(v), B8(v >> 4), B8(v >> 8)};
  }
};
struct From888 {
  static constexpr int kBytes = 3;
  Bgra operator()(const uint8_t* p) const { return {p[0], p[1], p[2], 255}; }
};
struct From8888 {
  static constexpr int kBytes = 4;
  Bgra operator()(const uint8_t* p) const { return {p[0], p[1], p[2], p[3]}; }
};

// ---- encoders: B, G, R, A to one target pixel ----------------------------------

struct ToGray {
  static void Put(uint8_t* d, Bgra c) { *d = B8(static_cast<unsigned>(0.299 * c.r + 0.587 * c.g + 0.114 * c.b)); }
};
struct To332 {
  static void Put(uint8_t* d, Bgra c) { *d = B8((c.r & 0xE0) | ((c.g & 0xE0) >> 3) | (c.b >> 6)); }
};
struct To1555X {
  static void Put(uint8_t* d, Bgra c) { PutWord(d, 0x8000u | (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3)); }
};
struct To1555 {  // bit 15 is the top bit of alpha
  static void Put(uint8_t* d, Bgra c) {
    PutWord(d, (c.a & 0x80u) << 8 | (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
  }
};
struct To565 {
  static void Put(uint8_t* d, Bgra c) { PutWord(d, (c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3)); }
};
struct To4444 {
  static void Put(uint8_t* d, Bgra c) { PutWord(d, (c.a >> 4) << 12 | (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4)); }
};
struct To888 {
  static void Put(uint8_t* d, Bgra c) {
    d[0] = c.b;
    d[1] = c.g;
    d[2] = c.r;
  }
};
struct To8888 {
  static void Put(uint8_t* d, Bgra c) {
    d[0] = c.b;
    d[1] = c.g;
    d[2] = c.r;
    d[3] = c.a;
  }
};

template <class Dec, class Enc>
void Run(const Dec& dec, const uint8_t* src, uint8_t* dst, int64_t count, int dstBytes) {
  for (int64_t i = 0; i < count; ++i, src += Dec::kBytes, dst += dstBytes) Enc::Put(dst, dec(src));
}

template <class Dec>
bool RunTo(const Dec& dec, int target, const uint8_t* src, uint8_t* dst, int64_t count) {
  const int bytes = BytesPerPixel(target);
  switch (target) {
    case IMG_GRAY8: Run<Dec, ToGray>(dec, src, dst, count, bytes); return true;
    case IMG_RGB332: Run<Dec, To332>(dec, src, dst, count, bytes); return true;
    case IMG_XRGB1555: Run<Dec, To1555X>(dec, src, dst, count, bytes); return true;
    case IMG_ARGB1555: Run<Dec, To1555>(dec, src, dst, count, bytes); return true;
    case IMG_RGB565: Run<Dec, To565>(dec, src, dst, count, bytes); return true;
    case IMG_ARGB4444: Run<Dec, To4444>(dec, src, dst, count, bytes); return true;
    case IMG_RGB888: Run<Dec, To888>(dec, src, dst, count, bytes); return true;
    case IMG_ARGB8888: Run<Dec, To8888>(dec, src, dst, count, bytes); return true;
    default: return false;
  }
}

}  // namespace

namespace image_detail {

bool ConvertRun(int sourceFormat, const uint8_t* palette, const uint8_t* src, int target, uint8_t* dst,
                int64_t n) {
  switch (sourceFormat) {
    case IMG_PAL8:
    case IMG_PAL8_KEYED: return RunTo(FromPalette(palette ? palette : GreyRamp()), target, src, dst, n);
    case IMG_GRAY8: return RunTo(FromGray(), target, src, dst, n);
    case IMG_RGB332: return RunTo(From332(), target, src, dst, n);
    case IMG_XRGB1555: return RunTo(From1555X(), target, src, dst, n);
    case IMG_ARGB1555: return RunTo(From1555(), target, src, dst, n);
    case IMG_RGB565: return RunTo(From565(), target, src, dst, n);
    case IMG_ARGB4444: return RunTo(From4444(), target, src, dst, n);
    case IMG_RGB888: return RunTo(From888(), target, src, dst, n);
    case IMG_ARGB8888: return RunTo(From8888(), target, src, dst, n);
    default: return false;
  }
}

}  // namespace image_detail

namespace {

// 32 -> 4444 with the error carried along the pixel run: each channel's
// dropped low nibble (less 7) is added to the next pixel; the carries
// restart when one leaves -16..16 and after the first pixel of every row.
void DitherTo4444(const uint8_t* src, uint8_t* dst, int64_t count, int width) {
  int cr = 0, cg = 0, cb = 0;
  auto clamp = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
  for (int64_t n = 0; n < count; ++n, src += 4, dst += 2) {
    const int b = clamp(src[0] + cb), g = clamp(src[1] + cg), r = clamp(src[2] + cr);
    cr += (r & 15) - 7;
    cg += (g & 15) - 7;
    cb += (b & 15) - 7;
    if (cr < -16 || cr > 16 || cg < -16 || cg > 16 || cb < -16 || cb > 16) cr = cg = cb = 0;
    if (width > 0 && n % width == 0) cr = cg = cb = 0;
    PutWord(dst, static_cast<unsigned>((src[3] >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4)));
  }
}

bool IsWideOnly(int f) { return f == IMG_RGB332 || f == IMG_XRGB1555 || f == IMG_ARGB4444 || f == IMG_GRAY8; }

// Converts the whole buffer to the target into a new buffer; false (error
// 302 set, pixels kept) when it cannot be allocated.
bool Replace(Image& img, int target, bool dither) {
  uint8_t* dst = image_detail::AllocBytes(static_cast<int64_t>(img.pixelCount) * BytesPerPixel(target));
  if (!dst) {
    img.error = IMAGE_OUT_OF_MEMORY;
    return false;
  }
  if (dither) {
    DitherTo4444(img.pixels, dst, img.pixelCount, img.width);
  } else if (!image_detail::ConvertRun(img.format, img.palette, img.pixels, target, dst, img.pixelCount)) {
    delete[] dst;
    return false;
  }
  image_detail::ReplacePixels(img, dst, target);
  if (target != IMG_PAL8 && target != IMG_PAL8_KEYED) {
    delete[] img.palette;
    img.palette = nullptr;
  }
  return true;
}

}  // namespace

void Image::ConvertTo(int target) {
  for (;;) {
    if (!image_detail::Usable(*this) || format == target) return;
    if (BytesPerPixel(target) == 0 || BytesPerPixel(format) == 0) return;  // unknown codes stay
    if (target == IMG_PAL8) {
      QuantizeTo8();
      return;
    }
    if (target == IMG_PAL8_KEYED) {
      ImageApplyPalette(this, GetSharedPalette(), GetDitherMode());
      return;
    }
    if (IsWideOnly(target)) {
      ConvertTo(IMG_ARGB8888);
      if (!image_detail::Usable(*this) || format != IMG_ARGB8888) return;
      Replace(*this, target, target == IMG_ARGB4444 && GetDitherMode() != 0);
      return;
    }
    if (IsWideOnly(format)) {
      if (!Replace(*this, IMG_ARGB8888, false)) return;
      continue;
    }
    Replace(*this, target, false);  // direct: 8, 11, 15, 16, 24, 32 -> 15, 16, 24, 32
    return;
  }
}
