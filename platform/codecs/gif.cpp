#include "platform/codecs/gif.h"

#include <cstring>
#include <vector>

#include "platform/codecs/byte_reader.h"
#include "platform/codecs/codec_io.h"

namespace {

constexpr int kLzwMaxCodes = 4096;
constexpr int kLzwStackBytes = 4097;
constexpr uint8_t kInterlaced = 0x40;  // image descriptor flag: rows in four passes

// Code reader over the sub-blocks of an image: a length byte, then that many
// bytes, up to a zero length or the end of the file.
class GifCodeReader {
 public:
  explicit GifCodeReader(ByteReader& in) : in_(in) {}

  // Next code of `width` bits, least significant bit first; -1 at the end.
  int Next(int width) {
    while (bitCount_ < width) {
      if (blockLeft_ == 0) {
        if (ended_) return -1;
        blockLeft_ = in_.U8();
        if (!in_.ok() || blockLeft_ == 0) {
          ended_ = true;
          return -1;
        }
      }
      const uint8_t b = in_.U8();
      if (!in_.ok()) {
        ended_ = true;
        return -1;
      }
      --blockLeft_;
      bits_ |= static_cast<uint32_t>(b) << bitCount_;
      bitCount_ += 8;
    }
    const int code = static_cast<int>(bits_ & ((1u << width) - 1));
    bits_ >>= width;
    bitCount_ -= width;
    return code;
  }
  // Skips what is left of the image's sub-blocks.
  void SkipRest() {
    if (ended_) return;
    in_.Skip(blockLeft_);
    for (;;) {
      const uint8_t n = in_.U8();
      if (!in_.ok() || n == 0 || !in_.Skip(n)) return;
    }
  }

 private:
  ByteReader& in_;
  uint32_t bits_ = 0;
  int bitCount_ = 0;
  size_t blockLeft_ = 0;
  bool ended_ = false;
};

// Decodes LZW data into `pixels` (count bytes); true when every pixel was
// decoded.
bool DecodeLzw(ByteReader& in, uint8_t* pixels, size_t count) {
  const int minSize = in.U8();
  if (!in.ok() || minSize < 1 || minSize > 11) return false;
  std::vector<uint16_t> prefix(kLzwMaxCodes);
  std::vector<uint8_t> suffix(kLzwMaxCodes);
  std::vector<uint8_t> stack(kLzwStackBytes);
  const int clear = 1 << minSize, end = clear + 1;
  for (int i = 0; i < clear; ++i) suffix[i] = static_cast<uint8_t>(i);
  int width = minSize + 1, next = clear + 2;
  int previous = -1;
  uint8_t first = 0;
  size_t done = 0;
  GifCodeReader codes(in);
  while (done < count) {
    const int code = codes.Next(width);
    if (code < 0 || code == end || code > next) break;
    if (code == clear) {
      width = minSize + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (previous < 0) {
      if (code >= clear) break;
      first = static_cast<uint8_t>(code);
      pixels[done++] = first;
      previous = code;
      continue;
    }
    if (next >= kLzwMaxCodes) break;
    // Unwind the string of `code` (or, for the next free code, the previous
    // string plus its first byte) onto the stack.
    int sp = 0;
    int c = code;
    if (code == next) {
      stack[sp++] = first;
      c = previous;
    }
    while (c >= clear) {
      if (sp >= kLzwStackBytes - 1) return false;
      stack[sp++] = suffix[c];
      c = prefix[c];
    }
    stack[sp++] = static_cast<uint8_t>(c);
    first = static_cast<uint8_t>(c);
    while (sp > 0 && done < count) pixels[done++] = stack[--sp];
    prefix[next] = static_cast<uint16_t>(previous);
    suffix[next] = first;
    ++next;
    if (next == (1 << width) && width < 12) ++width;
    previous = code;
  }
  codes.SkipRest();
  return done == count;
}

// The rows of an interlaced image arrive in four passes: every eighth row
// from 0, every eighth from 4, every fourth from 2, every second from 1.
// Moves each row from its place in the data to its place in the picture.
void DeinterlaceRows(uint8_t* pixels, int width, int height) {
  struct Pass {
    int start, step;
  };
  constexpr Pass kPasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
  const size_t rowBytes = static_cast<size_t>(width);
  std::vector<uint8_t> data(pixels, pixels + rowBytes * static_cast<size_t>(height));
  const uint8_t* from = data.data();
  for (const Pass& pass : kPasses) {
    for (int y = pass.start; y < height; y += pass.step, from += rowBytes)
      std::memcpy(pixels + rowBytes * static_cast<size_t>(y), from, rowBytes);
  }
}

bool ReadColourTable(ByteReader& in, uint8_t flags, uint8_t table[768]) {
  std::memset(table, 0, 768);
  return in.Bytes(table, (size_t{2} << (flags & 7)) * 3);
}

}  // namespace

bool GifDecode(const uint8_t* data, size_t size, DecodedImage& out) {
  out.Reset();
  if (size < 13 || (std::memcmp(data, "GIF87", 5) != 0 && std::memcmp(data, "GIF89", 5) != 0)) return false;
  ByteReader in(data, size);
  in.Seek(10);
  const uint8_t screenFlags = in.U8();
  in.Skip(2);
  uint8_t globalTable[768];
  const bool hasGlobal = screenFlags & 0x80;
  if (hasGlobal && !ReadColourTable(in, screenFlags, globalTable)) return false;

  bool decoded = false;
  while (in.left() > 0) {
    const uint8_t block = in.U8();
    if (block == 0x3B) break;
    if (block == 0x21) {
      in.Skip(1);  // label
      for (;;) {
        const uint8_t n = in.U8();
        if (!in.ok() || n == 0 || !in.Skip(n)) break;
      }
      continue;
    }
    if (block != 0x2C) continue;
    in.Skip(4);  // position
    const uint16_t w = in.Le16(), h = in.Le16();
    const uint8_t flags = in.U8();
    if (!in.ok()) return out.Reset(), false;
    uint8_t localTable[768];
    const bool hasLocal = flags & 0x80;
    if (hasLocal && !ReadColourTable(in, flags, localTable)) return out.Reset(), false;
    DecodedImage image;
    if (!image.Allocate(w, h, 8, 1)) return out.Reset(), false;
    if (!DecodeLzw(in, image.pixels.get(), image.PixelBytes())) return out.Reset(), false;
    if (flags & kInterlaced) DeinterlaceRows(image.pixels.get(), w, h);
    if (hasLocal || hasGlobal) {
      if (!image.AllocatePalette()) return out.Reset(), false;
      std::memcpy(image.palette.get(), hasLocal ? localTable : globalTable, 768);
    } else if (!image.EnsurePalette()) {
      return out.Reset(), false;
    }
    out = std::move(image);
    decoded = true;
  }
  return decoded;
}

int GifCodec::Load(Image* image, const char* file, void*) { return LoadDecoded(image, file, GifDecode); }

int GifCodec::Save(Image*, const char*, void*) { return 0; }
