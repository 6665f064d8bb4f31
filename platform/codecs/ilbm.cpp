/*
 * Converts planar pictures into format 8 with a palette, or into 24-bit pixels stored blue, green,
 * red. IlbmDecode walks the chunks up to BODY, collecting size, colours and mode flags, then picks
 * a mode that decides the output format and how the palette is prepared. Each row is unpacked if
 * necessary, its bit planes are merged into one number per pixel, and the mode turns those numbers
 * into output bytes. Failures after allocation reset the output.
 */
#include "platform/codecs/ilbm.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/codecs/byte_reader.h"
#include "platform/codecs/codec_io.h"

namespace {

struct IlbmHeader {
  int64_t width = 0, height = 0;
  int planes = 0, compression = 0;
};

enum class IlbmMode { kIndexed, kHalfBrite, kHam6, kHam8, kTrueColour };

// Fills one row of rowBytes from a ByteRun1 stream; runs are cut at the row's
// end. False when the stream ends first.
bool UnpackByteRun1(ByteReader& in, uint8_t* row, size_t rowBytes) {
  size_t filled = 0;
  while (filled < rowBytes) {
    // A byte below 128 announces n + 1 literal bytes, one above 128 repeats the next byte 257 - n
    // times (254 gives 3), and 128 does nothing.
    const uint8_t n = in.U8();
    if (n < 128) {
      const size_t count = std::min<size_t>(n + 1u, rowBytes - filled);
      if (!in.Bytes(row + filled, count)) return false;
      // Consumes the literals cut off at the row's end, so the next row starts on a control byte.
      in.Skip(static_cast<size_t>(n) + 1 - count);
      filled += count;
    } else if (n > 128) {
      const uint8_t v = in.U8();
      const size_t count = std::min<size_t>(257u - n, rowBytes - filled);
      std::memset(row + filled, v, count);
      filled += count;
    }
    if (!in.ok()) return false;
  }
  return true;
}

// Order matters: eight planes with the HAM flag are taken before the half-brite test, while for
// six planes half-brite wins when both flags are set.
IlbmMode ChooseMode(int planes, bool hasCamg, uint32_t camg) {
  if (planes == 24) return IlbmMode::kTrueColour;
  if (planes == 8 && hasCamg && (camg & kIlbmModeHam)) return IlbmMode::kHam8;
  if (planes > 5 && hasCamg) {
    if (camg & kIlbmModeHalfBrite) return IlbmMode::kHalfBrite;
    if (camg & kIlbmModeHam) return IlbmMode::kHam6;
  }
  return IlbmMode::kIndexed;
}

}  // namespace

bool IlbmDecode(const uint8_t* data, size_t size, DecodedImage& out) {
  out.Reset();
  if (size < 12 || std::memcmp(data, "FORM", 4) != 0 || std::memcmp(data + 8, "ILBM", 4) != 0) return false;
  ByteReader in(data, size);
  in.Seek(12);
  IlbmHeader header;
  bool hasHeader = false, hasCamg = false, hasBody = false;
  uint32_t camg = 0;
  uint8_t colours[768] = {};
  size_t colourCount = 0;
  size_t bodyStart = 0, bodySize = 0;
  while (!hasBody && in.left() >= 8) {
    uint8_t id[4];
    in.Bytes(id, 4);
    const uint32_t chunkSize = in.Be32();
    // Keeps the BODY range taken below inside the file.
    if (chunkSize > in.left()) return false;
    const size_t start = in.pos();
    if (std::memcmp(id, "BMHD", 4) == 0) {
      if (chunkSize < 11) return false;
      header.width = in.Be16();
      header.height = in.Be16();
      in.Skip(4);
      header.planes = in.U8();
      in.Skip(1);
      header.compression = in.U8();
      hasHeader = true;
    } else if (std::memcmp(id, "CMAP", 4) == 0) {
      colourCount = std::min<size_t>(chunkSize / 3, 256);
      in.Bytes(colours, colourCount * 3);
    } else if (std::memcmp(id, "CAMG", 4) == 0) {
      if (chunkSize < 4) return false;
      camg = in.Be32();
      hasCamg = true;
    } else if (std::memcmp(id, "BODY", 4) == 0) {
      bodyStart = start;
      bodySize = chunkSize;
      hasBody = true;
      break;
    }
    // Chunks are padded to an even length; min allows the final pad byte to be absent, where Seek
    // would otherwise fail.
    const size_t next = start + chunkSize + (chunkSize & 1);
    in.Seek(std::min(next, size));
  }
  if (!hasHeader || !hasBody) return false;
  const int planes = header.planes;
  if ((planes < 1 || planes > 8) && planes != 24) return false;
  const int64_t w = header.width, h = header.height;
  if (!DecodedSizeAllowed(w, h)) return false;
  // Each plane's line is padded to 16 bits: width 17 takes 4 bytes.
  const size_t lineBytes = static_cast<size_t>((w + 15) / 16 * 2);
  const size_t rowBytes = lineBytes * static_cast<size_t>(planes);
  const bool packed = header.compression == 1;
  // ByteRun1 gives at most 128 bytes from two.
  const size_t minBody = packed ? (rowBytes * static_cast<size_t>(h) + 127) / 128 * 2 : rowBytes * static_cast<size_t>(h);
  // Refuses a body too short for the claimed size before allocating: 320 x 200 in 5 planes is
  // 40000 bytes, so a packed body needs at least 626.
  if (bodySize < minBody) return false;

  const IlbmMode mode = ChooseMode(planes, hasCamg, camg);
  const bool direct = mode == IlbmMode::kTrueColour || mode == IlbmMode::kHam6 || mode == IlbmMode::kHam8;
  if (!out.Allocate(w, h, direct ? 24 : 8, direct ? 3 : 1)) return false;

  // Colour map: 4-bit precision for everything but HAM8 and true colour.
  uint8_t palette[768] = {};
  if (colourCount == 0 && mode != IlbmMode::kTrueColour) {
    for (int i = 0; i < 256; ++i) palette[i * 3] = palette[i * 3 + 1] = palette[i * 3 + 2] = static_cast<uint8_t>(i);
  }
  std::memcpy(palette, colours, colourCount * 3);
  if (mode != IlbmMode::kHam8 && mode != IlbmMode::kTrueColour) {
    const size_t reduced = mode == IlbmMode::kHalfBrite ? 32 : mode == IlbmMode::kHam6 ? 16 : size_t{1} << planes;
    // Repeats the high four bits: 0xA7 becomes 0xAA.
    for (size_t i = 0; i < reduced * 3; ++i) palette[i] = static_cast<uint8_t>((palette[i] >> 4) * 17);
  }
  if (mode == IlbmMode::kHalfBrite) {
    // Colours 32 to 63 are the first 32 at half strength, so pixel value 33 shows colour 1 halved.
    for (size_t i = 0; i < 32 * 3; ++i) palette[32 * 3 + i] = palette[i] >> 1;
  }
  if (!direct) {
    if (!out.AllocatePalette()) return out.Reset(), false;
    std::memcpy(out.palette.get(), palette, 768);
  }

  ByteReader body(data + bodyStart, bodySize);
  std::vector<uint8_t> row(rowBytes);
  std::vector<uint32_t> values(static_cast<size_t>(w));
  for (int64_t y = 0; y < h; ++y) {
    if (packed ? !UnpackByteRun1(body, row.data(), rowBytes) : !body.Bytes(row.data(), rowBytes)) {
      return out.Reset(), false;
    }
    std::fill(values.begin(), values.end(), 0u);
    for (int k = 0; k < planes; ++k) {
      const uint8_t* line = row.data() + lineBytes * static_cast<size_t>(k);
      // The leftmost pixel is the highest bit, so x = 10 reads bit 5 of byte 1; plane k supplies
      // bit k of the pixel's number.
      for (int64_t x = 0; x < w; ++x) {
        values[x] |= static_cast<uint32_t>((line[x >> 3] >> (7 - (x & 7))) & 1) << k;
      }
    }
    uint8_t* dst = out.pixels.get() + static_cast<size_t>(y * w * out.bytesPerPixel);
    if (!direct) {
      for (int64_t x = 0; x < w; ++x) dst[x] = static_cast<uint8_t>(values[x]);
      continue;
    }
    if (mode == IlbmMode::kTrueColour) {
      for (int64_t x = 0; x < w; ++x, dst += 3) {
        dst[0] = static_cast<uint8_t>(values[x] >> 16);
        dst[1] = static_cast<uint8_t>(values[x] >> 8);
        dst[2] = static_cast<uint8_t>(values[x]);
      }
      continue;
    }
    // Hold-and-modify: each row starts from colour 0.
    const bool ham8 = mode == IlbmMode::kHam8;
    const int valueBits = ham8 ? 6 : 4;
    const uint32_t valueMask = (1u << valueBits) - 1;
    uint8_t r = palette[0], g = palette[1], b = palette[2];
    for (int64_t x = 0; x < w; ++x, dst += 3) {
      // The low bits hold a colour index or a channel value, and the two above say which: HAM6
      // value 0x2B has control 2 and v 11, so red becomes 187.
      const uint32_t v = values[x] & valueMask;
      const uint32_t control = (values[x] >> valueBits) & 3;
      const uint8_t channel = ham8 ? static_cast<uint8_t>(v << 2) : static_cast<uint8_t>(v * 17);
      // HAM8 replaces the top six bits and keeps the old low two: v 21 over 203 gives 87.
      auto modify = [&](uint8_t old) { return ham8 ? static_cast<uint8_t>(channel | (old & 3)) : channel; };
      switch (control) {
        case 0:
          r = palette[v * 3];
          g = palette[v * 3 + 1];
          b = palette[v * 3 + 2];
          break;
        case 1: b = modify(b); break;
        case 2: r = modify(r); break;
        default: g = modify(g); break;
      }
      dst[0] = b;
      dst[1] = g;
      dst[2] = r;
    }
  }
  return true;
}

int IffCodec::Load(Image* image, const char* file, void*) { return LoadDecoded(image, file, IlbmDecode); }

int IffCodec::Save(Image*, const char*, void*) { return 0; }
