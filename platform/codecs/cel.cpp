/*
 * Turns cel bytes into one grey byte per pixel and writes such pixels back behind a 32-byte
 * header. Load passes CelDecode to LoadDecoded, which supplies the file's bytes; Save gets a
 * format-9 image through WithFormat before CelEncode9 runs. Decoding settles depth and size first,
 * then checks the data length, and only then allocates.
 */
#include "platform/codecs/cel.h"

#include <cstdio>
#include <cstring>

#include "platform/codecs/byte_reader.h"
#include "platform/codecs/byte_writer.h"
#include "platform/codecs/codec_io.h"

bool CelDecode(const uint8_t* data, size_t size, DecodedImage& out) {
  out.Reset();
  ByteReader in(data, size);
  const bool kiss = size >= 4 && std::memcmp(data, "KiSS", 4) == 0;
  int bits = 4;
  int64_t w, h;
  if (kiss) {
    in.Seek(5);
    bits = in.U8();
    in.Seek(8);
    w = in.Le16();
    h = in.Le16();
    in.Seek(kCelHeaderBytes);
    if (bits != 4 && bits != 8) return false;
  } else {
    w = in.Le16();
    h = in.Le16();
  }
  if (!in.ok() || !DecodedSizeAllowed(w, h)) return false;
  // Two 4-bit pixels share a byte and a row ends on a whole byte, so width 5 takes 3 bytes.
  const size_t rowBytes = bits == 4 ? static_cast<size_t>((w + 1) / 2) : static_cast<size_t>(w);
  // Dividing avoids multiplying header values; rowBytes is at least 1 because the width was
  // checked above.
  if (in.left() / rowBytes < static_cast<size_t>(h)) return false;
  if (bits == 8) std::fputs("readin\n", stdout);
  if (!out.Allocate(w, h, 9, 1)) return false;
  uint8_t* dst = out.pixels.get();
  const uint8_t* src = in.cursor();
  if (bits == 8) {
    std::memcpy(dst, src, static_cast<size_t>(w * h));
    std::fputs("ok\n", stdout);
    return true;
  }
  for (int64_t y = 0; y < h; ++y, src += rowBytes) {
    for (int64_t x = 0; x < w; ++x) {
      // Even x takes the high half: byte 0xB3 gives 176, then 48.
      const uint8_t b = src[x >> 1];
      *dst++ = static_cast<uint8_t>(((x & 1) ? b & 15 : b >> 4) * 16);
    }
  }
  return true;
}

bool CelEncode9(const ImageView& image, std::vector<uint8_t>& out) {
  if (image.format != 9 || !image.pixels || image.width < 1 || image.height < 1) return false;
  // The header has two bytes for each side.
  if (image.width > 0xFFFF || image.height > 0xFFFF) return false;
  uint8_t header[kCelHeaderBytes] = {'K', 'i', 'S', 'S', 0x20, 8};
  header[8] = static_cast<uint8_t>(image.width);
  header[9] = static_cast<uint8_t>(image.width >> 8);
  header[10] = static_cast<uint8_t>(image.height);
  header[11] = static_cast<uint8_t>(image.height >> 8);
  ByteWriter o(out);
  o.Bytes(header, sizeof header);
  o.Bytes(image.pixels, static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  return true;
}

int CelCodec::Load(Image* image, const char* file, void*) { return LoadDecoded(image, file, CelDecode); }

int CelCodec::Save(Image* image, const char* file, void*) {
  return WithFormat(image, 9, [file](Image& im) { return SaveEncoded(im, file, CelEncode9); });
}
