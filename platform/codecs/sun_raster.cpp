/*
 * Reads and writes Sun raster pictures: a header of eight big-endian words, an optional colour
 * map, then rows padded to 16 bits. The decoder checks the header against the bytes left, settles
 * the palette, then takes one padded file row at a time, plain or through the run-length reader,
 * and unpacks it into rows without padding. Depths 1 and 8 become palette pixels, 24 and 32 keep
 * their depth. The encoder writes only uncompressed rows.
 */
#include "platform/codecs/sun_raster.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/codecs/byte_reader.h"
#include "platform/codecs/byte_writer.h"
#include "platform/codecs/codec_io.h"

namespace {

// Old and standard files are read alike; only run-length changes how bytes are fetched, and only
// RGB changes the channel order.
enum SunType : uint32_t { kSunOld = 0, kSunStandard = 1, kSunRunLength = 2, kSunRgb = 3 };
enum SunMapType : uint32_t { kSunNoMap = 0, kSunRgbMap = 1, kSunRawMap = 2 };

// Run-length stream: 0x80 0 is one 0x80, 0x80 n v is n + 1 copies of v.
// The run carries over from one call to the next.
class SunRunLength {
 public:
  explicit SunRunLength(ByteReader& in) : in_(in) {}
  // Every packet becomes a run, a plain byte being a run of one. For example, 0x80 4 7 gives five
  // 7s.
  bool Fill(uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      if (runLeft_ == 0) {
        const uint8_t b = in_.U8();
        if (b != 0x80) {
          runValue_ = b;
          runLeft_ = 1;
        } else {
          const uint8_t count = in_.U8();
          if (count == 0) {
            runValue_ = 0x80;
            runLeft_ = 1;
          } else {
            runValue_ = in_.U8();
            runLeft_ = count + 1u;
          }
        }
        // One check covers the one to three reads above, so it relies on the reader remembering a
        // failed read.
        if (!in_.ok()) return false;
      }
      out[i] = runValue_;
      --runLeft_;
    }
    return true;
  }

 private:
  ByteReader& in_;
  uint8_t runValue_ = 0;
  size_t runLeft_ = 0;
};

}  // namespace

bool SunRasterDecode(const uint8_t* data, size_t size, DecodedImage& out) {
  out.Reset();
  ByteReader in(data, size);
  const uint32_t magic = in.Be32(), w = in.Be32(), h = in.Be32(), depth = in.Be32();
  in.Be32();  // length, not needed
  const uint32_t type = in.Be32(), mapType = in.Be32(), mapLength = in.Be32();
  if (!in.ok() || magic != kSunRasterMagic) return false;
  if ((depth != 1 && depth != 8 && depth != 24 && depth != 32) || type > kSunRgb) return false;
  if (mapType > kSunRawMap || mapLength > 768 || !DecodedSizeAllowed(w, h)) return false;
  std::printf("noh nyt m\x94\x94 hyvin.. %ux%ux%u\n", w, h, depth);

  // Zero-filled, so entries beyond a short map come out black.
  uint8_t map[768] = {};
  size_t mapColours = 0;
  if (mapType == kSunRgbMap) {
    mapColours = mapLength / 3;
    // The map is stored as planes: with a length of 6, bytes 0-1 are red, 2-3 green and 4-5 blue
    // for two colours. The pointer is taken before the skip but read only once the skip has
    // succeeded.
    const uint8_t* planes = in.cursor();
    if (!in.Skip(mapLength)) return false;
    for (size_t i = 0; i < mapColours; ++i) {
      map[i * 3 + 0] = planes[i];
      map[i * 3 + 1] = planes[mapColours + i];
      map[i * 3 + 2] = planes[mapColours * 2 + i];
    }
  } else if (mapType == kSunRawMap && !in.Skip(mapLength)) {
    return false;
  }

  // Rounds the row up to whole 16-bit units: 9 pixels at depth 1 take 2 bytes, 3 pixels at depth
  // 24 take 10 instead of 9.
  const size_t fileRow = (size_t{w} * depth + 15) / 16 * 2;
  const size_t fileBytes = fileRow * h;
  // In the run-length bound below, the + 2 allows for one or two bytes left over after whole
  // three-byte runs, each giving at most one value.
  const bool rle = type == kSunRunLength;
  // A run of three bytes gives at most 256.
  if ((rle ? in.left() / 3 * 256 + 2 : in.left()) < fileBytes) return false;
  const int32_t format = depth <= 8 ? 8 : static_cast<int32_t>(depth);
  const int32_t bpp = depth <= 8 ? 1 : static_cast<int32_t>(depth / 8);
  if (!out.Allocate(w, h, format, bpp)) return false;
  if (depth <= 8) {
    if (!out.AllocatePalette()) return out.Reset(), false;
    if (mapColours > 0) {
      std::memcpy(out.palette.get(), map, 768);
    } else if (depth == 1) {
      std::memset(out.palette.get(), 255, 3);  // 0 white, 1 black
    } else {
      // Depth 8 without an RGB map, which includes a raw map since its bytes were only skipped:
      // the palette just allocated is dropped and EnsurePalette is left to supply one.
      out.palette.reset();
      out.EnsurePalette();
      if (!out.palette) return out.Reset(), false;
    }
  }

  // One reader serves the whole picture, since a run may cross from one row into the next.
  SunRunLength runs(in);
  std::vector<uint8_t> row(fileRow);
  const bool rgbOrder = type == kSunRgb;
  for (uint32_t y = 0; y < h; ++y) {
    if (rle ? !runs.Fill(row.data(), fileRow) : !in.Bytes(row.data(), fileRow)) return out.Reset(), false;
    uint8_t* dst = out.pixels.get() + size_t{y} * w * bpp;
    const uint8_t* src = row.data();
    if (depth == 1) {
      // The leftmost pixel is the top bit: x = 10 reads bit 5 of byte 1.
      for (uint32_t x = 0; x < w; ++x) dst[x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
    } else if (depth == 8) {
      std::memcpy(dst, src, w);
    } else {
      const size_t step = depth / 8;
      const size_t colour = step - 3;  // 32-bit pixels start with a pad byte
      for (uint32_t x = 0; x < w; ++x, src += step, dst += bpp) {
        const uint8_t* p = src + colour;
        // Pixels are kept blue first, so only the RGB type needs its outer channels swapped.
        dst[0] = rgbOrder ? p[2] : p[0];
        dst[1] = p[1];
        dst[2] = rgbOrder ? p[0] : p[2];
        // The file's pad byte is not taken as alpha; the pixel is made opaque.
        if (bpp == 4) dst[3] = 255;
      }
    }
  }
  return true;
}

bool SunRasterEncode(const ImageView& image, std::vector<uint8_t>& out) {
  const int32_t f = image.format;
  if ((f != 8 && f != 9 && f != 24) || !image.pixels || image.width < 1 || image.height < 1) return false;
  const size_t w = static_cast<size_t>(image.width), h = static_cast<size_t>(image.height);
  const size_t bpp = f == 24 ? 3 : 1;
  const size_t pixelRow = w * bpp;
  // Rounds up to an even length, matching the decoder's row size: 9 bytes become 10.
  const size_t fileRow = (pixelRow + 1) & ~size_t{1};
  ByteWriter o(out);
  o.Be32(kSunRasterMagic);
  o.Be32(static_cast<uint32_t>(w));
  o.Be32(static_cast<uint32_t>(h));
  o.Be32(f == 24 ? 24 : 8);
  o.Be32(static_cast<uint32_t>(fileRow * h));
  o.Be32(kSunStandard);
  o.Be32(f == 24 ? kSunNoMap : kSunRgbMap);
  o.Be32(f == 24 ? 0 : 768);
  if (f != 24) {
    for (int c = 0; c < 3; ++c) {
      // Written as three planes, red first. Format 9, or format 8 without a palette, gets a grey
      // ramp where entry i is i in each plane.
      for (int i = 0; i < 256; ++i) o.U8(f == 8 && image.palette ? image.palette[i * 3 + c] : static_cast<uint8_t>(i));
    }
  }
  for (size_t y = 0; y < h; ++y) {
    o.Bytes(image.pixels + y * pixelRow, pixelRow);
    if (fileRow != pixelRow) o.U8(0);
  }
  return true;
}

int RasCodec::Load(Image* image, const char* file, void*) { return LoadDecoded(image, file, SunRasterDecode); }

int RasCodec::Save(Image* image, const char* file, void*) {
  if (!image) return 0;
  const auto write = [file](Image& im) { return SaveEncoded(im, file, SunRasterEncode); };
  switch (image->format) {
    case 8: std::puts("safe index"); return write(*image);
    case 9: std::puts("safe gray"); return write(*image);
    case 24: std::puts("safe 24"); return write(*image);
    // Formats the encoder doesn't take are converted to 24 first; the three above are written as
    // they stand.
    default: std::puts("safe freak"); return WithFormat(image, 24, write);
  }
}
