// Glyph strips: one row of glyphs in glyph-list order, separated by fully
// transparent columns, as the program's bitmap fonts cut them. Rendered
// from a free font through FreeType.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "tools/mkdata/canvas.h"

namespace mkdata {

struct StripStyle {
  const char* fontFile = "DejaVuSans-Bold.ttf";
  int pixelSize = 20;      // nominal glyph size
  int height = 24;         // strip height (the font's line height)
  int baseline = 18;       // from the top
  int gap = 3;             // transparent columns between glyphs
  Rgba face = Hex(0xFFFFFF);
  Rgba edge = Hex(0x000000);  // outline colour
  int outline = 1;            // outline radius in pixels, 0 for none
  Rgba gradientBottom{-1, 0, 0, 0};  // when r >= 0, the face fades to it downwards
  // Alpha of the faint bar that joins a glyph's separate parts (a glyph with a
  // fully transparent column inside would be cut in two).
  float joinAlpha = 3.0f / 255.0f;
  // When nonzero, every glyph cell starts at a multiple of it (at least
  // `gap` clear columns after the one before): JPEG's 8 x 8 blocks then hold
  // the ink of one glyph only.
  int align = 0;
  // When nonzero, each cell spans the glyph's advance plus this many faint
  // columns reaching under the next glyph: printed at a spacing of minus
  // this, glyphs stand at the typeface's own advances and never overlap.
  int overlap = 0;
};

// Columns [first, last) of the strip where each glyph's cell lies.
using GlyphCells = std::vector<std::array<int, 2>>;

// Renders the glyph list (Windows-1251 bytes, я as 0xBF) into a strip.
// Returns an empty canvas (width 0) with a message on standard error when the
// font cannot be loaded or a glyph is missing from it.
// `cells`, when given, receives each glyph's cell.
Canvas RenderGlyphStrip(const std::string& glyphList1251, const StripStyle& style, GlyphCells* cells = nullptr);

// The code point a glyph-list byte stands for (я for 0xBF, a pointer
// triangle for 0x10, otherwise Windows-1251).
char32_t GlyphCodepoint(unsigned char byte);

// Draws UTF-8 text onto a canvas with the style's face, outline and size,
// its baseline at y; returns the advance width (0 when the font is missing).
float DrawText(Canvas& canvas, float x, float y, const std::string& utf8, const StripStyle& style);

// Draws the text centred on x; returns its width.
float DrawCentredText(Canvas& canvas, float x, float y, const std::string& utf8, const StripStyle& style);

// Counts the glyph runs of a strip's alpha as the fonts measure them at
// threshold t: runs start above t and end below it.
int CountRuns(const Canvas& strip, int threshold);

}  // namespace mkdata
