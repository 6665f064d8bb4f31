#include "platform/codecs/png_image_data.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;
// libpng's default limit on a chunk's length; above it a chunk still reads
// but counts a warning.
constexpr size_t kChunkLengthWarning = 8000000;
// Surplus image data is inflated into this and dropped.
constexpr size_t kSurplusBuffer = 1024;

uint32_t Big32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

}  // namespace

// One chunk in the file, its data and CRC inside it.
struct PngChunkInFile {
  size_t at = 0;  // offset of the length field
  uint32_t length = 0;
  const uint8_t* type = nullptr;
  const uint8_t* data = nullptr;
  size_t End() const { return at + 12 + length; }
  bool Is(const char* name) const { return std::memcmp(type, name, 4) == 0; }
  bool Critical() const { return (type[0] & 0x20) == 0; }
  bool CrcMatches() const { return crc32(crc32(0, type, 4), data, length) == Big32(data + length); }
};

namespace {

using Chunk = PngChunkInFile;

bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The chunk at `at`, with its data and CRC inside the file and a type of
// four letters; false where libpng's reading of it would fail.
bool ReadChunk(const uint8_t* file, size_t size, size_t at, Chunk* chunk) {
  if (at > size || size - at < 12) return false;
  chunk->at = at;
  chunk->length = Big32(file + at);
  chunk->type = file + at + 4;
  chunk->data = file + at + 8;
  if (chunk->length > kMaxChunkLength || chunk->length > size - at - 12) return false;
  return std::all_of(chunk->type, chunk->type + 4, IsLetter);
}

// Above this length a chunk counts a warning: libpng's allocation limit, or
// for image data what the picture can take compressed at the worst.
bool LengthWarned(const Chunk& chunk, const PngDataLayout& layout) {
  size_t limit = kChunkLengthWarning;
  if (chunk.Is("IDAT")) {
    const size_t rowFactor = layout.rowBytes + 1;
    size_t idatLimit = kMaxChunkLength;
    if (layout.height <= UINT32_MAX / rowFactor) idatLimit = size_t{layout.height} * rowFactor;
    idatLimit += 6 + 5 * (idatLimit / std::min<size_t>(rowFactor, 32566) + 1);
    limit = std::max(limit, std::min<size_t>(idatLimit, kMaxChunkLength));
  }
  return chunk.length > limit;
}

// The unfiltering of one row for a pixel of B bytes: the bytes to the left
// and above-left stay in registers.
template <int B>
void UnfilterSub(uint8_t* r, size_t n) {
  uint8_t left[B] = {};
  for (size_t i = 0; i + B <= n; i += B) {
    for (int k = 0; k < B; ++k) {
      left[k] = static_cast<uint8_t>(r[i + k] + left[k]);
      r[i + k] = left[k];
    }
  }
}

template <int B>
void UnfilterAverage(uint8_t* r, const uint8_t* p, size_t n) {
  uint8_t left[B] = {};
  for (size_t i = 0; i + B <= n; i += B) {
    for (int k = 0; k < B; ++k) {
      left[k] = static_cast<uint8_t>(r[i + k] + ((left[k] + p[i + k]) >> 1));
      r[i + k] = left[k];
    }
  }
}

// The neighbour (left a, above b, above-left c) nearest to a + b - c, ties
// going to a, then b.
inline int Paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

template <int B>
void UnfilterPaeth(uint8_t* r, const uint8_t* p, size_t n) {
  uint8_t left[B] = {}, upperLeft[B] = {};
  for (size_t i = 0; i + B <= n; i += B) {
    for (int k = 0; k < B; ++k) {
      const uint8_t above = p[i + k];
      left[k] = static_cast<uint8_t>(r[i + k] + Paeth(left[k], above, upperLeft[k]));
      upperLeft[k] = above;
      r[i + k] = left[k];
    }
  }
}

#if defined(__SSE2__)
// Average and Paeth for pixels of 3 or 4 bytes, a pixel at a time with all
// its channels side by side in 16-bit lanes: the same arithmetic as above.
constexpr bool kWidePixels = true;

// Three bytes are put together in a register, not copied through memory,
// which would stall each load on the store before it.
template <int B>
__m128i LoadPixel(const uint8_t* p) {
  uint32_t word;
  if constexpr (B == 4) {
    std::memcpy(&word, p, 4);
  } else {
    word = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
  }
  return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(word)), _mm_setzero_si128());
}

// `v` holds byte values in its lanes.
template <int B>
void StorePixel(uint8_t* p, __m128i v) {
  const uint32_t word = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
  std::memcpy(p, &word, B);
}

inline __m128i Abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

inline __m128i Select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

template <int B>
void UnfilterAverageWide(uint8_t* r, const uint8_t* p, size_t n) {
  const __m128i byte = _mm_set1_epi16(0xFF);
  __m128i left = _mm_setzero_si128();
  for (size_t i = 0; i + B <= n; i += B) {
    const __m128i predicted = _mm_srli_epi16(_mm_add_epi16(left, LoadPixel<B>(p + i)), 1);
    left = _mm_and_si128(_mm_add_epi16(LoadPixel<B>(r + i), predicted), byte);
    StorePixel<B>(r + i, left);
  }
}

template <int B>
void UnfilterPaethWide(uint8_t* r, const uint8_t* p, size_t n) {
  const __m128i byte = _mm_set1_epi16(0xFF);
  __m128i left = _mm_setzero_si128(), upperLeft = _mm_setzero_si128();
  for (size_t i = 0; i + B <= n; i += B) {
    const __m128i above = LoadPixel<B>(p + i);
    const __m128i fromAbove = _mm_sub_epi16(above, upperLeft), fromLeft = _mm_sub_epi16(left, upperLeft);
    const __m128i pa = Abs16(fromAbove), pb = Abs16(fromLeft), pc = Abs16(_mm_add_epi16(fromAbove, fromLeft));
    const __m128i least = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);
    const __m128i nearest =
        Select(_mm_cmpeq_epi16(pa, least), left, Select(_mm_cmpeq_epi16(pb, least), above, upperLeft));
    left = _mm_and_si128(_mm_add_epi16(LoadPixel<B>(r + i), nearest), byte);
    upperLeft = above;
    StorePixel<B>(r + i, left);
  }
}
#else
constexpr bool kWidePixels = false;
template <int B>
void UnfilterAverageWide(uint8_t* r, const uint8_t* p, size_t n) {
  UnfilterAverage<B>(r, p, n);
}
template <int B>
void UnfilterPaethWide(uint8_t* r, const uint8_t* p, size_t n) {
  UnfilterPaeth<B>(r, p, n);
}
#endif

template <int B>
bool Unfilter(uint8_t* row, const uint8_t* prior, size_t n) {
  uint8_t* r = row + 1;
  switch (row[0]) {
    case 0:
      return true;
    case 1:
      UnfilterSub<B>(r, n);
      return true;
    case 2:
      for (size_t i = 0; i < n; ++i) r[i] = static_cast<uint8_t>(r[i] + prior[i]);
      return true;
    case 3:
      if (kWidePixels && B >= 3) {
        UnfilterAverageWide<B>(r, prior, n);
      } else {
        UnfilterAverage<B>(r, prior, n);
      }
      return true;
    case 4:
      if (kWidePixels && B >= 3) {
        UnfilterPaethWide<B>(r, prior, n);
      } else {
        UnfilterPaeth<B>(r, prior, n);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace

bool UnfilterPngRow(uint8_t* row, const uint8_t* prior, size_t rowBytes, int bytesPerPixel) {
  switch (bytesPerPixel) {
    case 1:
      return Unfilter<1>(row, prior, rowBytes);
    case 3:
      return Unfilter<3>(row, prior, rowBytes);
    case 4:
      return Unfilter<4>(row, prior, rowBytes);
    default:
      return false;
  }
}

namespace {

// The chunks from `at` to IEND, as libpng reads the end of a file: every
// chunk's CRC is checked (a critical chunk's failure ends the decode, an
// ancillary one counts a warning); a misnamed chunk, a second IHDR or a file
// ending before IEND fails; an IEND with data or a chunk longer than libpng
// allows counts a warning.
bool CheckPngChunksAfterImageData(const uint8_t* file, size_t size, size_t at, const PngDataLayout& layout,
                                  int* warnings) {
  for (Chunk chunk; ReadChunk(file, size, at, &chunk); at = chunk.End()) {
    if (chunk.Is("IHDR")) return false;
    if (LengthWarned(chunk, layout)) ++*warnings;
    if (!chunk.CrcMatches()) {
      if (chunk.Critical()) return false;
      ++*warnings;
    }
    if (chunk.Is("IEND")) {
      if (chunk.length != 0) ++*warnings;
      return true;
    }
  }
  return false;
}

}  // namespace

PngImageData::PngImageData(const uint8_t* file, size_t size, size_t dataStart, const PngDataLayout& layout)
    : file_(file), size_(size), layout_(layout) {
  open_ = inflateInit2(&z_, 0) == Z_OK;  // window size from the stream's own header, as libpng asks
  Chunk chunk;
  ok_ = open_ && dataStart >= 16 && ReadChunk(file, size, dataStart - 8, &chunk) && chunk.Is("IDAT") && Take(chunk);
}

PngImageData::~PngImageData() {
  if (open_) inflateEnd(&z_);
}

bool PngImageData::Take(const PngChunkInFile& chunk) {
  if (!chunk.CrcMatches()) return false;
  chunkEnd_ = chunk.End();
  z_.next_in = const_cast<Bytef*>(chunk.data);
  z_.avail_in = chunk.length;
  return true;
}

bool PngImageData::NextChunk(int* warnings) {
  Chunk chunk;
  if (!ReadChunk(file_, size_, chunkEnd_, &chunk) || !chunk.Is("IDAT")) return false;
  if (LengthWarned(chunk, layout_)) ++*warnings;
  return Take(chunk);
}

bool PngImageData::ReadRows(uint8_t* rows, uint32_t count, int* warnings) {
  size_t left = size_t{count} * (layout_.rowBytes + 1);
  z_.next_out = rows;
  while (ok_ && left > 0) {
    if (ended_) return ok_ = false;  // too few rows
    if (z_.avail_in == 0) {
      ok_ = NextChunk(warnings);
      continue;
    }
    const uInt room = static_cast<uInt>(std::min<size_t>(left, UINT_MAX));
    z_.avail_out = room;
    const int status = inflate(&z_, Z_NO_FLUSH);
    left -= room - z_.avail_out;
    if (status == Z_STREAM_END) {
      ended_ = true;
    } else if (status != Z_OK) {
      ok_ = false;
    }
  }
  return ok_;
}

bool PngImageData::Finish(int* warnings) {
  // The stream may still hold its end (and its Adler-32), or more data than
  // the picture takes: that is inflated into `surplus` and dropped.
  uint8_t surplus[kSurplusBuffer];
  bool full = false;
  while (ok_ && !ended_) {
    if (z_.avail_in == 0) {
      ok_ = NextChunk(warnings);
      continue;
    }
    z_.next_out = surplus;
    z_.avail_out = full ? sizeof surplus : 0;
    const int status = inflate(&z_, Z_NO_FLUSH);
    if (status == Z_STREAM_END) {
      ended_ = true;
      if (full) ++*warnings;  // more data than the picture holds
    } else if (status == Z_BUF_ERROR && !full) {
      full = true;  // the stream goes on beyond the picture
    } else if (status != Z_OK) {
      if (!full) return ok_ = false;
      // A fault in the surplus only counts, the picture being complete.
      ++*warnings;
      return CheckPngChunksAfterImageData(file_, size_, chunkEnd_, layout_, warnings);
    }
  }
  if (!ok_) return false;
  if (z_.avail_in > 0) ++*warnings;  // compressed data after the stream's end
  return CheckPngChunksAfterImageData(file_, size_, chunkEnd_, layout_, warnings);
}
