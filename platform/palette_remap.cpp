// Remapping 32-bit pixels onto a fixed palette: the palette's colours are
// sorted by Morton code (bits of green, red and blue interleaved), each pixel
// is found in that order by binary search and the best of its neighbours in
// a small window wins. Optional error carry along each row, and a random
// alpha test that marks pixels transparent (index 255).
#include <cstring>

#include "platform/image.h"
#include "platform/image_detail.h"
#include "platform/library_random.h"

namespace {

struct RemapState {
  uint32_t morton[256];  // the 8 bits of v spread to bits 0, 3, ..., 21
  uint32_t code[256];    // sorted palette codes
  uint8_t index[256];    // their palette indices
};

RemapState& State() {
  static RemapState state;
  return state;
}

inline uint32_t Code(const RemapState& s, int r, int g, int b) {
  return (s.morton[g] << 2) | (s.morton[r] << 1) | s.morton[b];
}

inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Abs(int v) { return v < 0 ? -v : v; }

void BuildTables(RemapState& s, const uint8_t* palette) {
  for (uint32_t v = 0; v < 256; ++v) {
    uint32_t m = 0;
    for (int bit = 0; bit < 8; ++bit) m |= ((v >> bit) & 1u) << (3 * bit);
    s.morton[v] = m;
  }
  for (int k = 0; k < 256; ++k) {
    s.code[k] = Code(s, palette[k * 3], palette[k * 3 + 1], palette[k * 3 + 2]);
    s.index[k] = static_cast<uint8_t>(k);
  }
  // Bubble sort, 256 passes; equal neighbours swap too, as the order of
  // duplicate colours depends on it.
  for (int pass = 0; pass < 256; ++pass) {
    for (int i = 0; i < 255; ++i) {
      if (s.code[i + 1] <= s.code[i]) {
        const uint32_t c = s.code[i];
        s.code[i] = s.code[i + 1];
        s.code[i + 1] = c;
        const uint8_t x = s.index[i];
        s.index[i] = s.index[i + 1];
        s.index[i + 1] = x;
      }
    }
  }
}

// Position in the sorted codes where the neighbour search starts: an exact
// match of the code, else the binary search's lower bound.
int SearchStart(const RemapState& s, uint32_t code) {
  int lo = 0, hi = 255;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (s.code[mid] == code) return mid;
    if (mid == lo || mid == hi) break;
    if (s.code[mid] > code) hi = mid - 1;
    else lo = mid + 1;
  }
  return lo;
}

}  // namespace

void RemapToPalette(int width, int height, const uint8_t* source, uint8_t* dest, const uint8_t* palette,
                    int radius, int dither) {
  if (!source || !dest || !palette || width <= 0 || height <= 0) return;
  RemapState& s = State();
  BuildTables(s, palette);
  for (int y = 0; y < height; ++y) {
    int cb = 0, cg = 0, cr = 0;
    for (int x = 0; x < width; ++x, source += 4, ++dest) {
      const int b = source[0] - cb, g = source[1] - cg, r = source[2] - cr;
      if ((QuantizerRandom() & 255) > source[3]) {
        *dest = 255;
        continue;
      }
      const int lo = SearchStart(s, Code(s, Clamp(r, 0, 255), Clamp(g, 0, 255), Clamp(b, 0, 255)));
      int chosen = 255;
      if (radius >= 1) {
        const int first = lo - radius < 0 ? 0 : lo - radius;
        const int end = lo + radius > 256 ? 256 : lo + radius;  // position 255 included
        int best = 0x7FFFFFFF;
        for (int k = first; k < end; ++k) {
          const uint8_t* e = palette + s.index[k] * 3;
          const int d = 2 * Abs(e[0] - r) + 2 * Abs(e[1] - g) + Abs(e[2] - b);
          if (d < best) {
            best = d;
            chosen = s.index[k];
            if (d == 0) break;
          }
        }
      } else {
        chosen = s.index[lo];
      }
      if (dither) {
        const uint8_t* e = palette + chosen * 3;
        cr = Clamp(e[0] - r, -128, 128);
        cg = Clamp(e[1] - g, -128, 128);
        cb = Clamp(e[2] - b, -128, 128);
      }
      *dest = static_cast<uint8_t>(chosen);
    }
  }
}

void ImageApplyPalette(Image* image, const uint8_t* palette, int dither) {
  if (!image || !palette) return;
  image->ConvertTo(IMG_ARGB8888);
  if (!image_detail::Usable(*image) || image->format != IMG_ARGB8888) return;
  uint8_t* indices = image_detail::AllocBytes(image->pixelCount);
  uint8_t* pal = image_detail::AllocBytes(kPaletteBytes);
  if (!indices || !pal) {
    delete[] indices;
    delete[] pal;
    image->error = IMAGE_OUT_OF_MEMORY;
    return;
  }
  // Every mip level held in the buffer, each half the size of the last.
  int64_t offset = 0;
  for (int w = image->width, h = image->height; w > 0 && h > 0 && offset < image->pixelCount; w >>= 1, h >>= 1) {
    const int64_t n = static_cast<int64_t>(w) * h;
    if (offset + n > image->pixelCount) break;
    RemapToPalette(w, h, image->pixels + offset * 4, indices + offset, palette, 2, dither);
    offset += n;
  }
  std::memcpy(pal, palette, kPaletteBytes);
  delete[] image->palette;
  image->palette = pal;
  image_detail::ReplacePixels(*image, indices, IMG_PAL8_KEYED);
}
