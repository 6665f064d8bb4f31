/*
 * Rasterises glyphs through FreeType and composes them in two ways: as a strip of separated cells,
 * or as text blended onto an existing canvas. Both ways open a font of their own, copy each bitmap
 * into a coverage array, spread that coverage for the outline and lay the face over it. The strip
 * is built in two passes, since its width is known only once every cell has been made and placed.
 * Run counting works on the finished strip's alpha alone.
 */
#include "tools/mkdata/glyph_strips.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/text1251.h"

#ifndef MKDATA_FONT_DIR
#define MKDATA_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace mkdata {
namespace {

struct Glyph {
  int width = 0, height = 0, left = 0, top = 0;  // bitmap and its offsets from pen/baseline
  int advance = 0;
  std::vector<float> coverage;  // width x height, 0..1
};

// Owns the library and one face for a single drawing call. Open must succeed before Render, which
// uses face_ unchecked; the destructor releases the face before the library it belongs to.
class FreeType {
 public:
  FreeType() { ok_ = FT_Init_FreeType(&lib_) == 0; }
  ~FreeType() {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (ok_) FT_Done_FreeType(lib_);
  }
  bool Open(const std::string& file, int pixelSize) {
    if (!ok_) return false;
    std::string path = std::string(MKDATA_FONT_DIR) + "/" + file;
    if (FT_New_Face(lib_, path.c_str(), 0, &face_) != 0) {
      face_ = nullptr;
      std::fprintf(stderr, "mkdata: cannot load font %s\n", path.c_str());
      return false;
    }
    return FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixelSize)) == 0;
  }
  bool Render(char32_t cp, Glyph& out) {
    FT_UInt index = FT_Get_Char_Index(face_, FT_ULong(cp));
    // Index 0 is the font's missing-glyph box; refusing it keeps boxes out of the output.
    if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
      return false;
    FT_GlyphSlot g = face_->glyph;
    out.width = int(g->bitmap.width);
    out.height = int(g->bitmap.rows);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    // FreeType advances are in 1/64 pixel, so 832 becomes 13.
    out.advance = int(g->advance.x >> 6);
    // A space yields a 0 x 0 bitmap and empty coverage but still succeeds, so DrawText can step by
    // its advance.
    out.coverage.assign(std::size_t(out.width) * std::size_t(out.height), 0.0f);
    // Source rows are pitch bytes apart, which may exceed the width; the copy is packed and
    // outlives the slot, which the next load overwrites.
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        out.coverage[std::size_t(y) * std::size_t(out.width) + std::size_t(x)] =
            float(g->bitmap.buffer[y * g->bitmap.pitch + x]) / 255.0f;
    return true;
  }

 private:
  bool ok_ = false;
  FT_Library lib_{};
  FT_Face face_ = nullptr;
};

}  // namespace

char32_t GlyphCodepoint(unsigned char byte) {
  // Must precede the table lookup, because 0xBF is a different letter in Windows-1251.
  if (byte == 0xBF) return U'я';
  if (byte == 0x10) return U'►';
  if (byte < 0x80) return byte;
  return host::kHigh1251[byte - 0x80];
}

Canvas RenderGlyphStrip(const std::string& list, const StripStyle& style, GlyphCells* cellsOut) {
  FreeType ft;
  if (!ft.Open(style.fontFile, style.pixelSize)) return Canvas(0, 0);
  const int pad = style.outline;
  // Each glyph cell: its inked columns plus the outline on both sides.
  std::vector<Canvas> cells;
  for (unsigned char byte : list) {
    Glyph g;
    // A glyph without ink, such as a space, fails the whole strip, and cellsOut is left untouched.
    if (!ft.Render(GlyphCodepoint(byte), g) || g.width == 0) {
      std::fprintf(stderr, "mkdata: font %s has no glyph for byte 0x%02X\n", style.fontFile, byte);
      return Canvas(0, 0);
    }
    // Columns from the pen: the inked columns and their outline. A font
    // printed overlapping starts every cell its outline's width before the
    // pen and ends it `overlap` columns past the next glyph's, so printed
    // pens step by the typeface's own advances.
    int left = g.left - pad, right = g.left + g.width + pad;
    // With outline 1, left 1, width 10, advance 13 and overlap 4, the cell runs from -1 to 16: 17
    // columns, so printing at spacing -4 steps by 13.
    if (style.overlap > 0) {
      left = std::min(-pad, left);
      right = std::max(right, g.advance + style.overlap - pad);
    }
    const int w = right - left;
    Canvas cell(w, style.height, Rgba{0, 0, 0, 0});
    // Cell position of the bitmap's top left pixel: baseline 18 and top 15 put its first row at 3.
    // Rows outside the strip height are cut off.
    const int x0 = g.left - left, y0 = style.baseline - g.top;
    auto cov = [&](int x, int y) -> float {  // coverage at cell pixel
      int gx = x - x0, gy = y - y0;
      if (gx < 0 || gy < 0 || gx >= g.width || gy >= g.height) return 0.0f;
      return g.coverage[std::size_t(gy) * std::size_t(g.width) + std::size_t(gx)];
    };
    for (int y = 0; y < style.height; ++y)
      for (int x = 0; x < w; ++x) {
        float edge = 0.0f;
        // The outline is the strongest coverage in a square around the pixel, 3 x 3 for radius 1.
        for (int dy = -pad; dy <= pad; ++dy)
          for (int dx = -pad; dx <= pad; ++dx) edge = std::max(edge, cov(x + dx, y + dy));
        float face = cov(x, y);
        Rgba faceColour = style.face;
        // The fade spans the strip's height, so all glyphs share one colour per row; DrawText
        // fades over each glyph's own height instead.
        if (style.gradientBottom.r >= 0)
          faceColour = Mix(style.face, style.gradientBottom, float(y) / float(style.height - 1));
        Rgba px = style.edge;
        px.a = edge;
        Rgba f = faceColour;
        f.a = face;
        cell.at(x, y) = px;
        cell.Blend(x, y, f);
        // At radius 0 the edge equals the face coverage and would tint soft rims, so the plain
        // face replaces the blend.
        if (pad == 0) cell.at(x, y) = {faceColour.r, faceColour.g, faceColour.b, face};
      }
    // Join separate parts: any column without ink (between a glyph's parts, or
    // in the bearings and overlap of an overlapping font) gets the faint bar.
    bool hole = false;
    for (int x = 0; x < w; ++x) {
      float colMax = 0;
      for (int y = 0; y < style.height; ++y) colMax = std::max(colMax, cell.at(x, y).a);
      // Alpha that rounds to 0 or 1 of 255 counts as empty.
      if (colMax * 255.0f < 1.5f) hole = true;
    }
    if (hole)
      for (int x = 0; x < w; ++x) {
        Rgba& p = cell.at(x, std::min(style.height - 1, style.baseline));
        // Only weaker pixels are raised, so the bar never dims ink.
        if (p.a < style.joinAlpha) p = {style.edge.r, style.edge.g, style.edge.b, style.joinAlpha};
      }
    cells.push_back(std::move(cell));
  }
  // Where each cell goes: after `gap` clear columns, at the next multiple of
  // `align` when asked.
  GlyphCells placed;
  int x = style.gap;
  for (const Canvas& c : cells) {
    // With gap 3, align 8 and a 14-wide cell, x goes from 3 to 8, the cell ends at 22, and the
    // next starts at 32 (25 rounded up).
    if (style.align > 0) x = (x + style.align - 1) / style.align * style.align;
    placed.push_back({x, x + c.width()});
    x += c.width() + style.gap;
  }
  if (style.align > 0) x = (x + style.align - 1) / style.align * style.align;
  Canvas strip(x, style.height, Rgba{0, 0, 0, 0});
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Canvas& c = cells[i];
    for (int yy = 0; yy < style.height; ++yy)
      for (int xx = 0; xx < c.width(); ++xx) strip.at(placed[i][0] + xx, yy) = c.at(xx, yy);
  }
  if (cellsOut != nullptr) *cellsOut = std::move(placed);
  return strip;
}

float DrawText(Canvas& canvas, float x, float y, const std::string& utf8, const StripStyle& style) {
  FreeType ft;
  if (!ft.Open(style.fontFile, style.pixelSize)) return 0;
  const float start = x;
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = host::DecodeUtf8(utf8, i);
    Glyph g;
    // Undecodable or missing characters are skipped without moving the pen.
    if (cp == 0xFFFFFFFFu || !ft.Render(cp, g)) continue;
    const int pad = style.outline;
    auto cov = [&](int gx, int gy) -> float {
      if (gx < 0 || gy < 0 || gx >= g.width || gy >= g.height) return 0.0f;
      return g.coverage[std::size_t(gy) * std::size_t(g.width) + std::size_t(gx)];
    };
    // Rounding applies to the drawing position only; the pen keeps its fraction.
    const int ox = int(std::lround(x)) + g.left, oy = int(std::lround(y)) - g.top;
    for (int gy = -pad; gy < g.height + pad; ++gy)
      for (int gx = -pad; gx < g.width + pad; ++gx) {
        float edge = 0.0f;
        for (int dy = -pad; dy <= pad; ++dy)
          for (int dx = -pad; dx <= pad; ++dx) edge = std::max(edge, cov(gx + dx, gy + dy));
        if (pad > 0 && edge > 0) canvas.Blend(ox + gx, oy + gy, style.edge, edge);
        float face = cov(gx, gy);
        if (face > 0) {
          Rgba f = style.face;
          // The divisor is at least 1 for glyphs one row high.
          if (style.gradientBottom.r >= 0)
            f = Mix(style.face, style.gradientBottom,
                    std::clamp(float(gy) / float(std::max(1, g.height - 1)), 0.0f, 1.0f));
          canvas.Blend(ox + gx, oy + gy, f, face);
        }
      }
    x += float(g.advance);
  }
  return x - start;
}

float DrawCentredText(Canvas& canvas, float x, float y, const std::string& utf8, const StripStyle& style) {
  Canvas scratch(1, 1);
  // Runs the same loop as the real drawing, so the widths agree; a width of 100 centred on 200
  // starts at 150.
  float w = DrawText(scratch, 0, -1000, utf8, style);  // measures only
  return DrawText(canvas, x - w / 2, y, utf8, style);
}

int CountRuns(const Canvas& strip, int threshold) {
  int runs = 0;
  bool inRun = false;
  for (int x = 0; x < strip.width(); ++x) {
    int colMax = 0;
    for (int y = 0; y < strip.height(); ++y)
      colMax = std::max(colMax, int(std::lround(std::clamp(strip.at(x, y).a, 0.0f, 1.0f) * 255.0f)));
    // A column equal to the threshold neither starts nor ends a run: at threshold 2, column peaks
    // 0, 255, 2, 255, 0 make one run.
    if (!inRun && colMax > threshold) inRun = true;
    if (inRun && colMax < threshold) {
      inRun = false;
      ++runs;
    }
  }
  // A run still open at the last column is not counted, so a strip needs clear columns after its
  // last glyph; RenderGlyphStrip's trailing gap supplies them.
  return runs;
}

}  // namespace mkdata
