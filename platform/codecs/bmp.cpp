/*
 * Reads and writes uncompressed BMP files through the shared load and save helpers. Decoding
 * checks the header and sizes against the real data before allocating, then copies rows into a
 * top-down image of whole-byte pixels, with a palette for 8 bits or fewer. Encoding accepts more
 * formats than it writes: 8-bit images keep their palette and the rest become 24-bit.
 */
#include "platform/codecs/bmp.h"

#include <algorithm>
#include <cstring>

#include "platform/codecs/byte_reader.h"
#include "platform/codecs/byte_writer.h"
#include "platform/codecs/codec_io.h"

bool BmpDecode(const uint8_t* data, size_t size, DecodedImage& out) {
  out.Reset();
  ByteReader in(data, size);
  const uint8_t b0 = in.U8(), b1 = in.U8();
  const uint32_t fileSize = in.Le32();
  in.Skip(4);
  const uint32_t dataOffset = in.Le32();
  const uint32_t infoSize = in.Le32();
  const int32_t fileWidth = static_cast<int32_t>(in.Le32());
  const int32_t fileHeight = static_cast<int32_t>(in.Le32());
  const uint16_t planes = in.Le16();
  const uint16_t bits = in.Le16();
  const uint32_t compression = in.Le32();
  if (!in.ok() || b0 != 'B' || b1 != 'M' || fileSize != size || infoSize != 40 || planes != 1) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  // Run-length pixel data would be read as rows of garbage: refuse it.
  if (compression == kBmpRle8 || compression == kBmpRle4) return false;
  // Widened before the sign is flipped, because -2147483648 has no positive counterpart in 32
  // bits.
  const int64_t w = fileWidth < 0 ? -int64_t{fileWidth} : fileWidth;
  const int64_t h = fileHeight < 0 ? -int64_t{fileHeight} : fileHeight;
  // Pixels of 1 and 4 bits are spread out to one palette index per byte.
  const int32_t format = bits < 8 ? 8 : bits;
  const int32_t bpp = bits < 8 ? 1 : bits / 8;
  if (!DecodedSizeAllowed(w, h) || size < kBmpHeaderBytes) return false;
  // File rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, rounded up to 16 bytes.
  const size_t rowBytes = static_cast<size_t>((w * bits + 31) / 32 * 4);
  // The offset is checked first so that size - dataOffset cannot wrap; the row loop relies on this
  // bound for its reads.
  if (dataOffset > size || rowBytes * static_cast<size_t>(h) > size - dataOffset) return false;
  if (!out.Allocate(w, h, format, bpp)) return false;

  if (bits <= 8) {
    if (!out.AllocatePalette()) return false;
    // Entries that would lie inside the pixel data are not part of the table.
    const size_t tableEnd = std::max<size_t>(dataOffset, kBmpHeaderBytes);
    // An 8-bit file whose pixels start at 154 has room for (154 - 54) / 4 = 25 entries, and only
    // those are read. The max above keeps the subtraction from wrapping when the offset lies
    // inside the header.
    const size_t entries = std::min<size_t>(size_t{1} << bits, (tableEnd - kBmpHeaderBytes) / 4);
    const uint8_t* table = data + kBmpHeaderBytes;
    for (size_t i = 0; i < entries; ++i) {
      // The file stores blue, green, red and a spare byte; the palette holds red, green, blue.
      out.palette[i * 3 + 0] = table[i * 4 + 2];
      out.palette[i * 3 + 1] = table[i * 4 + 1];
      out.palette[i * 3 + 2] = table[i * 4 + 0];
    }
  }

  const bool bottomUp = fileHeight > 0;
  const bool mirrored = fileWidth < 0;
  const size_t outRow = static_cast<size_t>(w) * static_cast<size_t>(bpp);
  for (int64_t r = 0; r < h; ++r) {
    const uint8_t* src = data + dataOffset + rowBytes * static_cast<size_t>(r);
    // A positive height means the bottom row comes first in the file: with h = 3, file row 0 lands
    // in image row 2.
    uint8_t* dst = out.pixels.get() + outRow * static_cast<size_t>(bottomUp ? h - 1 - r : r);
    if (bits >= 8 && !mirrored) {
      std::memcpy(dst, src, outRow);
      continue;
    }
    for (int64_t x = 0; x < w; ++x) {
      uint8_t* px = dst + (mirrored ? w - 1 - x : x) * bpp;
      // The leftmost pixel sits in the highest bits. For x = 10 at 1 bit that is byte 1, shifted
      // right by 5; at 4 bits an even x takes the upper half of its byte.
      if (bits == 1) {
        *px = (src[x >> 3] >> (7 - (x & 7))) & 1;
      } else if (bits == 4) {
        *px = (x & 1) ? (src[x >> 1] & 15) : (src[x >> 1] >> 4);
      } else {
        std::memcpy(px, src + x * bpp, static_cast<size_t>(bpp));
      }
    }
  }
  return true;
}

bool BmpEncode(const ImageView& image, std::vector<uint8_t>& out) {
  const int32_t f = image.format;
  if (f != 8 && f != 15 && f != 16 && f != 24 && f != 32) return false;
  if (!image.pixels || image.width < 1 || image.height < 1 || (f == 8 && !image.palette)) return false;
  const size_t w = static_cast<size_t>(image.width), h = static_cast<size_t>(image.height);
  const size_t bits = f == 8 ? 8 : 24;
  const size_t rowBytes = (w * bits + 31) / 32 * 4;
  // The colour table takes 256 entries of 4 bytes.
  const size_t offset = kBmpHeaderBytes + (f == 8 ? 1024 : 0);
  const size_t imageBytes = rowBytes * h;

  ByteWriter o(out);
  o.Bytes("BM", 2);
  o.Le32(static_cast<uint32_t>(offset + imageBytes));
  o.Le32(0);
  o.Le32(static_cast<uint32_t>(offset));
  o.Le32(40);
  o.Le32(static_cast<uint32_t>(w));
  o.Le32(static_cast<uint32_t>(h));
  o.Le16(1);
  o.Le16(static_cast<uint16_t>(bits));
  o.Le32(0);
  o.Le32(static_cast<uint32_t>(imageBytes));
  // Fills the last 16 header bytes: both resolutions and the two colour counts, where 0 used
  // colours stands for the full table.
  for (int i = 0; i < 4; ++i) o.Le32(0);
  if (f == 8) {
    for (int i = 0; i < 256; ++i) {
      const uint8_t bgr0[4] = {image.palette[i * 3 + 2], image.palette[i * 3 + 1], image.palette[i * 3], 0};
      o.Bytes(bgr0, 4);
    }
  }
  const size_t bpp = f == 8 ? 1 : f == 24 ? 3 : f == 32 ? 4 : 2;
  // Padding bytes at the end of the row are never written below, so they stay 0 in every row.
  std::vector<uint8_t> row(rowBytes, 0);
  // Writes the bottom row first, as the positive height in the header demands. The test comes
  // before the decrement, so h = 2 visits rows 1 and 0 and the unsigned counter ends the loop
  // correctly.
  for (size_t r = h; r-- > 0;) {
    const uint8_t* src = image.pixels + r * w * bpp;
    for (size_t x = 0; x < w; ++x) {
      const uint8_t* p = src + x * bpp;
      uint8_t* d = row.data() + x * (bits / 8);
      if (f == 8) {
        d[0] = p[0];
      } else if (f == 15 || f == 16) {
        // Each channel moves to the top of its byte with the low bits zero: 16-bit 0xF800 becomes
        // red 248, green 0, blue 0.
        const unsigned v = p[0] | p[1] << 8;
        d[0] = static_cast<uint8_t>(v << 3);
        d[1] = static_cast<uint8_t>(f == 15 ? (v >> 2) & 0xF8 : (v >> 3) & 0xFC);
        d[2] = static_cast<uint8_t>(f == 15 ? (v >> 7) & 0xF8 : (v >> 11) << 3);
      } else {
        // A 32-bit pixel loses its fourth byte here.
        d[0] = p[0];
        d[1] = p[1];
        d[2] = p[2];
      }
    }
    o.Bytes(row.data(), rowBytes);
  }
  return true;
}

int BmpCodec::Load(Image* image, const char* file, void*) { return LoadDecoded(image, file, BmpDecode); }

// SaveEncoded takes the image by reference, so a null pointer has to be turned away first.
int BmpCodec::Save(Image* image, const char* file, void*) { return image ? SaveEncoded(*image, file, BmpEncode) : 0; }
