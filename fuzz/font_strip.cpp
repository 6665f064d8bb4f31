// Glyph strip analysis on arbitrary strips and glyph lists.
#include "engine/font_strip.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // Sides stay small but never zero: width is 1 to 64, height 1 to 16, the list 0 to 31 bytes. A
  // first byte of 130 gives width 1 + 130 % 64 = 3.
  const int width = 1 + data[0] % 64;
  const int height = 1 + data[1] % 16;
  const std::size_t listLength = data[2] % 32;
  data += 3;
  size -= 3;
  if (size < listLength) return 0;
  const std::string_view list(reinterpret_cast<const char*>(data), listLength);
  data += listLength;
  size -= listLength;

  Image strip(width, height, IMG_ARGB8888);
  const std::size_t bytes = static_cast<std::size_t>(strip.pitch) * height;
  // Input beyond the strip is ignored, and a short input fills just the start of it.
  std::memcpy(strip.pixels, data, size < bytes ? size : bytes);

  GlyphRecord glyphs[256] = {};
  const auto alpha = ColumnAlpha(strip);
  std::int64_t area = 0;
  const int t = FindGlyphThreshold(alpha, height, list, glyphs, &area);
  if (t == 0) return 0;
  // Any atlas side, also ones too small, must fail cleanly.
  const int side = AtlasSide(area) != 0 ? AtlasSide(area) : 2;
  // The same glyph records are packed again for each atlas, so later rounds start from records
  // already used.
  for (int s : {side, 2, 4}) {
    Image atlas(s, s, IMG_ARGB8888);
    PackGlyphs(strip, alpha, atlas, list, t, glyphs);
  }
  return 0;
}
