/*
 * Expands run-length coded PCX lines into packed pixels, either indexed or B, G, R, A. The header
 * is checked first, then each row is decoded plane by plane, and for one-plane images the palette
 * is read from where the image data stopped. A failed decode leaves the output reset.
 */
#include "platform/codecs/pcx.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/codecs/byte_reader.h"
#include "platform/codecs/codec_io.h"

namespace {
constexpr size_t kPcxHeaderBytes = 128;
}

bool PcxDecode(const uint8_t* data, size_t size, DecodedImage& out) {
  out.Reset();
  if (size < kPcxHeaderBytes || data[0] != 10) return false;
  ByteReader in(data, size);
  in.Seek(4);
  const int64_t xmin = in.Le16(), ymin = in.Le16(), xmax = in.Le16(), ymax = in.Le16();
  in.Seek(65);
  const uint8_t planes = in.U8();
  const size_t lineBytes = in.Le16();
  const int64_t w = xmax - xmin + 1, h = ymax - ymin + 1;
  if (planes != 1 && planes != 3) return false;
  // Lines may be padded beyond the width but not shorter, or the copies below would read past the
  // line buffer.
  if (!DecodedSizeAllowed(w, h) || lineBytes < static_cast<size_t>(w)) return false;
  // A run of two bytes gives at most 63 bytes.
  const size_t fileBytes = lineBytes * planes * static_cast<size_t>(h);
  // Checked before the picture is allocated: 640 x 480 in one plane is 307200 bytes and needs at
  // least 9754 bytes of data.
  if ((size - kPcxHeaderBytes) / 2 * 63 < fileBytes) return false;
  if (!out.Allocate(w, h, planes == 1 ? 8 : 32, planes == 1 ? 1 : 4)) return false;

  const uint8_t* src = data + kPcxHeaderBytes;
  const uint8_t* const end = data + size;
  std::vector<uint8_t> line(lineBytes);
  for (int64_t y = 0; y < h; ++y) {
    uint8_t* row = out.pixels.get() + static_cast<size_t>(y * w * out.bytesPerPixel);
    for (int plane = 0; plane < planes; ++plane) {
      // A plane line of one-plane images is decoded straight into the row
      // when the row can hold it.
      uint8_t* dst = planes == 1 && lineBytes == static_cast<size_t>(w) ? row : line.data();
      size_t filled = 0;
      while (filled < lineBytes) {
        if (src == end) return out.Reset(), false;
        const uint8_t b = *src++;
        // With the top two bits set, the low six are a run count: 0xC5 0x20 gives five bytes of
        // 0x20. A count of 0 uses up the value byte and writes nothing.
        if (b >= 192) {
          if (src == end) return out.Reset(), false;
          // A run is cut at the end of the line; the surplus is dropped, not carried into the next
          // one.
          const size_t run = std::min<size_t>(b & 63u, lineBytes - filled);
          std::memset(dst + filled, *src++, run);
          filled += run;
        } else {
          dst[filled++] = b;
        }
      }
      if (dst == row) continue;
      if (planes == 1) {
        std::memcpy(row, line.data(), static_cast<size_t>(w));
      } else {
        // Red, green and blue lines land in bytes 2, 1 and 0 of each pixel.
        for (int64_t x = 0; x < w; ++x) row[x * 4 + 2 - plane] = line[x];
      }
    }
    if (planes == 3) {
      for (int64_t x = 0; x < w; ++x) row[x * 4 + 3] = 255;
    }
  }
  in.Seek(static_cast<size_t>(src - data));
  if (planes == 1) {
    if (!out.AllocatePalette()) return out.Reset(), false;
    in.Skip(1);  // palette marker, not checked
    const size_t available = std::min<size_t>(768, in.left());
    std::memcpy(out.palette.get(), in.cursor(), available);
  }
  return true;
}

int PcxCodec::Load(Image* image, const char* file, void*) { return LoadDecoded(image, file, PcxDecode); }

int PcxCodec::Save(Image*, const char*, void*) { return 0; }
