/*
 * Turns a targa file held in memory into a DecodedImage. The header is read and checked first,
 * then the remaining data is measured against the image size, and only then is memory allocated
 * and filled with palette and pixels. A pixel read that fails resets the half-filled image before
 * returning false. Loading hands the decoder to LoadDecoded, while saving just reports 0.
 */
#include "platform/codecs/tga.h"

#include <algorithm>
#include <cstring>

#include "platform/codecs/byte_reader.h"
#include "platform/codecs/codec_io.h"

namespace {

// Swaps rows from the outside in: of five rows, 0 and 4 trade places, then 1 and 3, while row 2
// stays.
void FlipRows(DecodedImage& image) {
  const size_t row = static_cast<size_t>(image.width) * static_cast<size_t>(image.bytesPerPixel);
  uint8_t* top = image.pixels.get();
  uint8_t* bottom = top + row * static_cast<size_t>(image.height - 1);
  for (; top < bottom; top += row, bottom -= row) std::swap_ranges(top, top + row, bottom);
}

}  // namespace

bool TgaDecode(const uint8_t* data, size_t size, DecodedImage& out) {
  out.Reset();
  ByteReader in(data, size);
  const uint8_t idLength = in.U8();
  const uint8_t mapType = in.U8();
  const uint8_t type = in.U8();
  in.Le16();  // first map entry
  const uint16_t mapLength = in.Le16();
  const uint8_t mapEntryBits = in.U8();
  in.Skip(4);  // origin
  const uint16_t w = in.Le16();
  const uint16_t h = in.Le16();
  const uint8_t depth = in.U8();
  const uint8_t descriptor = in.U8();
  if (!in.ok() || (type != 1 && type != 2 && type != 9 && type != 10) || mapType > 1) return false;
  if (depth != 8 && depth != 16 && depth != 24 && depth != 32) return false;
  const bool mapped = type == 1 || type == 9;
  if (mapped && (mapEntryBits != 24 || mapLength > 256 || depth != 8)) return false;
  const bool rle = type >= 9;
  const int32_t bpp = depth / 8;
  const size_t pixels = size_t{w} * h;
  if (!DecodedSizeAllowed(w, h)) return false;
  in.Skip(idLength);
  const size_t mapBytes = size_t{mapLength} * ((mapEntryBits + 7u) / 8u);
  const uint8_t* map = in.cursor();
  if (mapType == 1) in.Skip(mapBytes);
  // A run packet of two bytes or more gives at most 128 pixels.
  const size_t minData = rle ? (pixels + 127) / 128 * 2 : pixels * bpp;
  // Tested before allocating, so a short file cannot claim a huge image: 300 run-length pixels
  // need three packets, hence at least 6 bytes.
  if (!in.ok() || in.left() < minData) return false;
  if (!out.Allocate(w, h, depth == 16 ? 15 : depth, bpp)) return false;
  if (mapped && mapType == 1) {
    if (!out.AllocatePalette()) return false;
    for (size_t i = 0; i < mapLength; ++i) {
      // The file's map is stored blue first, the palette red first.
      out.palette[i * 3 + 0] = map[i * 3 + 2];
      out.palette[i * 3 + 1] = map[i * 3 + 1];
      out.palette[i * 3 + 2] = map[i * 3 + 0];
    }
  } else if (depth == 8 && !out.EnsurePalette()) {
    return false;
  }

  uint8_t* dst = out.pixels.get();
  const size_t total = pixels * bpp;
  if (!rle) {
    if (!in.Bytes(dst, total)) return out.Reset(), false;
  } else {
    size_t done = 0;
    while (done < total) {
      const uint8_t head = in.U8();
      // The low seven bits hold the length less one, so 0x85 repeats one value over 6 pixels.
      // Cutting the count to the pixels still due keeps a long last packet inside the buffer.
      const size_t count = std::min<size_t>((head & 127u) + 1u, (total - done) / bpp);
      if (head & 128) {
        uint8_t value[4];
        if (!in.Bytes(value, bpp)) return out.Reset(), false;
        for (size_t i = 0; i < count; ++i, done += bpp) std::memcpy(dst + done, value, bpp);
      } else {
        if (!in.Bytes(dst + done, count * bpp)) return out.Reset(), false;
        done += count * bpp;
      }
    }
  }
  // Without this bit the file's rows run from bottom to top.
  if (!(descriptor & 0x20)) FlipRows(out);
  return true;
}

int TgaCodec::Load(Image* image, const char* file, void*) { return LoadDecoded(image, file, TgaDecode); }

int TgaCodec::Save(Image*, const char*, void*) { return 0; }
