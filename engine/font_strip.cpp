/*
 * Turns a strip of glyphs into a packed atlas by reducing it to one alpha per column and cutting
 * where that alpha drops. ColumnAlpha feeds FindGlyphThreshold, which tries thresholds until the
 * runs match the list; the area it finds sizes the atlas through AtlasSide, and PackGlyphs copies
 * the pixels. Measuring and packing share WalkRuns, so PackGlyphs needs the same columns, list and
 * threshold, and the widths measured with them, or its row breaks no longer fit the runs.
 */
#include "engine/font_strip.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/image.h"

namespace {

constexpr int kAlphaByte = 3;

void Say(const char* text) {
  std::fputs(text, stdout);
  std::fputc('\n', stdout);
}

// Walks the glyph runs of the strip as the measure defines them, calling
// start(g) when glyph g's run starts, column(x, g) for each of its columns
// (false stops the walk) and end(g) when its run ends. Returns the number of
// runs that ended (at most n).
template <class Start, class Column, class End>
std::size_t WalkRuns(const std::vector<std::uint8_t>& columnAlpha, std::size_t n, int t,
                     Start start, Column column, End end) {
  if (n == 0) return 0;
  std::size_t g = 0;
  bool inRun = false;
  for (std::size_t x = 0; x < columnAlpha.size(); ++x) {
    const int alpha = columnAlpha[x];
    if (!inRun) {
      // A column equal to t cannot start a run but keeps one going: with t = 10, columns 0, 11,
      // 10, 9 give one glyph two columns wide.
      if (alpha <= t) continue;
      inRun = true;
      start(g);
    }
    if (alpha < t) {
      inRun = false;
      end(g);
      // Stopping at the nth ended run keeps g below n in the callbacks, which index the list with
      // it.
      if (++g == n) break;
    } else if (!column(x, g)) {
      break;
    }
  }
  // A run still open at the right edge is not counted; the last glyph needs a column below t after
  // it.
  return g;
}

}  // namespace

std::vector<std::uint8_t> ColumnAlpha(const Image& strip) {
  std::vector<std::uint8_t> out(strip.width > 0 ? strip.width : 0, 0);
  // All zeros start no run at any threshold, so an unusable strip ends as "no threshold found".
  if (strip.pixels == nullptr || strip.format != IMG_ARGB8888) return out;
  for (std::int32_t y = 0; y < strip.height; ++y) {
    const std::uint8_t* row = strip.pixels + static_cast<std::ptrdiff_t>(y) * strip.pitch;
    for (std::int32_t x = 0; x < strip.width; ++x)
      if (row[4 * x + kAlphaByte] > out[x]) out[x] = row[4 * x + kAlphaByte];
  }
  return out;
}

std::int64_t MeasureGlyphRuns(const std::vector<std::uint8_t>& columnAlpha, std::int32_t height,
                              std::string_view list, int t, GlyphRecord* glyphs) {
  std::int64_t area = 0;
  const std::size_t ended = WalkRuns(
      columnAlpha, list.size(), t, [](std::size_t) {},
      [&](std::size_t, std::size_t g) {
        glyphs[static_cast<unsigned char>(list[g])].width += 1;
        area += height;
        return true;
      },
      [](std::size_t) {});
  return ended == list.size() ? area : 0;
}

int FindGlyphThreshold(const std::vector<std::uint8_t>& columnAlpha, std::int32_t height,
                       std::string_view list, GlyphRecord* glyphs, std::int64_t* area) {
  for (int t = 1; t <= 254; ++t) {
    // The measure adds to the widths, and a failed try leaves partial ones behind.
    for (int c = 0; c < 256; ++c) glyphs[c].width = 0;
    const std::int64_t a = MeasureGlyphRuns(columnAlpha, height, list, t, glyphs);
    if (a != 0) {
      *area = a;
      return t;
    }
  }
  *area = 0;
  return 0;
}

std::int32_t AtlasSide(std::int64_t area) {
  // Area 10000 gives sqrt(11000) = 104 and side 128; a root of exactly 128 gives 256.
  const auto side = static_cast<std::int64_t>(std::sqrt(static_cast<double>(area) * 1.1));
  if (side >= 512) return 0;
  std::int32_t s = 2;
  while (s <= side) s *= 2;
  return s;
}

bool PackGlyphs(const Image& strip, const std::vector<std::uint8_t>& columnAlpha, Image& atlas,
                std::string_view list, int t, GlyphRecord* glyphs) {
  const std::int32_t side = atlas.width;
  const std::int32_t lineHeight = strip.height;
  const std::size_t atlasBytes = static_cast<std::size_t>(atlas.pitch) * atlas.height;
  const auto s = static_cast<float>(side);
  std::int32_t x = 0, y = 0, startX = 0, startY = 0;
  bool overflow = false;
  const std::size_t placed = WalkRuns(
      columnAlpha, list.size(), t,
      [&](std::size_t g) {
        // A glyph that does not fit the rest of the row starts a new row.
        if (glyphs[static_cast<unsigned char>(list[g])].width + x >= side) {
          x = 0;
          y += lineHeight;
        }
        // The texture rectangle starts one texel inside the cell at the left and top; x and y
        // themselves stay at the cell's corner for copying.
        startX = x + 1;
        startY = y + 1;
      },
      [&](std::size_t column, std::size_t) {
        for (std::int32_t row = 0; row < lineHeight; ++row) {
          const std::uint8_t* from =
              strip.pixels + static_cast<std::ptrdiff_t>(row) * strip.pitch + 4 * column;
          // Half the threshold keeps the faint edge pixels of a glyph; skipped pixels stay zero in
          // the atlas.
          if (from[kAlphaByte] <= t / 2) continue;
          const std::size_t at =
              (static_cast<std::size_t>(y) + row) * atlas.pitch + 4 * static_cast<std::size_t>(x);
          if (at + 4 > atlasBytes) {
            overflow = true;
            return false;
          }
          std::memcpy(atlas.pixels + at, from, 4);
        }
        ++x;
        return true;
      },
      [&](std::size_t g) {
        GlyphRecord& r = glyphs[static_cast<unsigned char>(list[g])];
        r.topLeft = Vec2(static_cast<float>(startX) / s, static_cast<float>(startY) / s);
        r.bottomRight = Vec2(static_cast<float>(x) / s, static_cast<float>(y + lineHeight) / s);
      });
  // Tested before the count, because an overflow stops the walk early and would otherwise be
  // reported as a mismatch.
  if (overflow) {
    Say("Font: Overflow");
    return false;
  }
  if (placed != list.size()) {
    Say("Font: Mismatch");
    return false;
  }
  return true;
}
