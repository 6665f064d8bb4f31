// Cutting a strip of glyphs (one row, left to right in the order of a glyph
// list, separated by transparent columns) into glyph records and packing the
// glyphs into a square atlas. Both images are format 32 (alpha in byte 3).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/vec2.h"

class Image;

// One character's place in the atlas; width 0 means the font has no glyph.
struct GlyphRecord {
  Vec2 topLeft;      // left u, top v
  Vec2 bottomRight;  // right u, bottom v
  std::int32_t width;
};

static_assert(sizeof(GlyphRecord) == 20);

// The largest alpha byte of every column of the strip.
std::vector<std::uint8_t> ColumnAlpha(const Image& strip);

// Measures the glyph runs at threshold t: a column above t starts a run, one
// below t ends it; the columns in between widen the glyph of the list's
// character (glyphs indexed by byte) and add the strip's height to the area.
// Returns the area when exactly list.size() runs ended, else 0.
std::int64_t MeasureGlyphRuns(const std::vector<std::uint8_t>& columnAlpha, std::int32_t height,
                              std::string_view list, int t, GlyphRecord* glyphs);

// The first threshold from 1 to 254 whose measure is not 0 (glyph widths are
// left as it measured them), with its area; 0 when there is none.
int FindGlyphThreshold(const std::vector<std::uint8_t>& columnAlpha, std::int32_t height,
                       std::string_view list, GlyphRecord* glyphs, std::int64_t* area);

// Side of the square atlas for the glyph area: the smallest power of two
// greater than (int) sqrt(area x 1.1); 0 when that root is 512 or more.
std::int32_t AtlasSide(std::int64_t area);

// Copies the glyphs measured at threshold t into the zeroed square atlas,
// row by row, and fills their texture coordinates. Writes "Font: Overflow"
// or "Font: Mismatch" to standard output and returns false on failure.
bool PackGlyphs(const Image& strip, const std::vector<std::uint8_t>& columnAlpha, Image& atlas,
                std::string_view list, int t, GlyphRecord* glyphs);
