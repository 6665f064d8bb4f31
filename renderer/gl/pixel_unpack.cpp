/*
 * Converts texels one at a time through a table that maps each format code to its source size and
 * an unpack function. UnpackToBgra looks the format up, checks its inputs once, and then calls the
 * function for each texel; the functions themselves check nothing. Supporting another format takes
 * one function and one table row.
 */
#include "renderer/gl/pixel_unpack.h"

namespace glr {

namespace {

// Repeats the top bits in the low ones so that the full range is reached: 31 gives 248 | 7 = 255
// and 16 gives 128 | 4 = 132. A plain shift would stop at 248.
inline std::uint8_t Expand5(unsigned v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); }
// The same for six bits: 63 gives 252 | 3 = 255.
inline std::uint8_t Expand6(unsigned v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }
// 17 is 255 / 15, so 15 becomes 255 and 8 becomes 136.
inline std::uint8_t Expand4(unsigned v) { return static_cast<std::uint8_t>(v * 17); }
// Reads the low byte first whatever the host's byte order, and needs no alignment of p.
inline unsigned Word16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

inline void Put(std::uint8_t* d, unsigned b, unsigned g, unsigned r, unsigned a) {
  d[0] = static_cast<std::uint8_t>(b);
  d[1] = static_cast<std::uint8_t>(g);
  d[2] = static_cast<std::uint8_t>(r);
  d[3] = static_cast<std::uint8_t>(a);
}

using Unpacker = void (*)(const std::uint8_t* s, const std::uint8_t* pal, std::uint8_t* d);

// The palette is stored red first, so the entry's bytes are put in reverse order.
void Pal8(const std::uint8_t* s, const std::uint8_t* pal, std::uint8_t* d) {
  const std::uint8_t* e = pal + 3 * s[0];
  Put(d, e[2], e[1], e[0], 255);
}
void Pal8Keyed(const std::uint8_t* s, const std::uint8_t* pal, std::uint8_t* d) {
  const std::uint8_t* e = pal + 3 * s[0];
  Put(d, e[2], e[1], e[0], s[0] == 255 ? 0 : 255);
}
void Gray8(const std::uint8_t* s, const std::uint8_t*, std::uint8_t* d) {
  Put(d, s[0], s[0], s[0], 255);
}
// Three bits of red, three of green and two of blue, from the top down. Multiplying before
// dividing keeps the precision: 3 * 255 / 7 is 109, and 7 gives exactly 255.
void Rgb332(const std::uint8_t* s, const std::uint8_t*, std::uint8_t* d) {
  const unsigned v = s[0];
  Put(d, (v & 3) * 85, ((v >> 2) & 7) * 255 / 7, (v >> 5) * 255 / 7, 255);
}
void Xrgb1555(const std::uint8_t* s, const std::uint8_t*, std::uint8_t* d) {
  const unsigned w = Word16(s);
  Put(d, Expand5(w & 31), Expand5((w >> 5) & 31), Expand5((w >> 10) & 31), 255);
}
// The top bit is the alpha, either 0 or 255; Xrgb1555 ignores that bit.
void Argb1555(const std::uint8_t* s, const std::uint8_t*, std::uint8_t* d) {
  const unsigned w = Word16(s);
  Put(d, Expand5(w & 31), Expand5((w >> 5) & 31), Expand5((w >> 10) & 31), (w & 0x8000) ? 255 : 0);
}
void Rgb565(const std::uint8_t* s, const std::uint8_t*, std::uint8_t* d) {
  const unsigned w = Word16(s);
  Put(d, Expand5(w & 31), Expand6((w >> 5) & 63), Expand5(w >> 11), 255);
}
void Argb4444(const std::uint8_t* s, const std::uint8_t*, std::uint8_t* d) {
  const unsigned w = Word16(s);
  Put(d, Expand4(w & 15), Expand4((w >> 4) & 15), Expand4((w >> 8) & 15), Expand4(w >> 12));
}
void Bgr888(const std::uint8_t* s, const std::uint8_t*, std::uint8_t* d) {
  Put(d, s[0], s[1], s[2], 255);
}
void Bgra8888(const std::uint8_t* s, const std::uint8_t*, std::uint8_t* d) {
  Put(d, s[0], s[1], s[2], s[3]);
}

struct FormatEntry {
  int format;
  int bytes;
  bool palettised;
  Unpacker unpack;
};

// The bytes column must agree with what the row's function reads, since it is also the step
// through the source.
constexpr FormatEntry kFormats[] = {
    {8, 1, true, Pal8},       {9, 1, false, Gray8},     {10, 1, false, Rgb332},
    {11, 1, true, Pal8Keyed}, {14, 2, false, Xrgb1555}, {15, 2, false, Argb1555},
    {16, 2, false, Rgb565},   {17, 2, false, Argb4444}, {24, 3, false, Bgr888},
    {32, 4, false, Bgra8888},
};

const FormatEntry* Find(int format) {
  for (const FormatEntry& e : kFormats)
    if (e.format == format) return &e;
  return nullptr;
}

}  // namespace

int TexelBytes(int format) {
  const FormatEntry* e = Find(format);
  return e ? e->bytes : 0;
}

bool UnpackToBgra(int format, const std::uint8_t* src, std::size_t count,
                  const std::uint8_t* palette, std::uint8_t* dst) {
  const FormatEntry* e = Find(format);
  // A null source is accepted for zero texels, but a palettised format needs its palette even
  // then.
  if (!e || (count > 0 && !src) || (e->palettised && !palette)) return false;
  for (std::size_t i = 0; i < count; ++i) e->unpack(src + i * e->bytes, palette, dst + i * 4);
  return true;
}

}  // namespace glr
