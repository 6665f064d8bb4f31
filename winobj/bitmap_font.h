// A font cut from a strip of glyphs for drawing on device contexts. Mode 0
// keeps the strip as a reduced-level bitmap drawn with raster operations;
// mode 1 keeps the 32-bit strip and draws pixel by pixel. Text bytes are
// Windows-1251, read unsigned.
#pragma once
#include <cstdint>
#include <memory>

#include "host/surface.h"
#include "platform/image.h"
#include "winobj/gdi.h"
#include "winobj/wobject.h"

enum : std::int32_t { kFontFromBitmap = 0, kFontPixelByPixel = 1 };

// A column whose largest alpha passes this starts a glyph run; one below it
// ends the run.
inline constexpr int kGlyphAlphaThreshold = 20;

// Cuts a 32-bit strip into glyph runs for the characters of the list, in
// order: first[c] is a glyph's first column (-1 none), width[c] its columns.
void ScanGlyphRuns(const Image& strip32, const char* glyphList, std::int32_t (&first)[256],
                   std::int32_t (&width)[256]);

// The level of the reduced-level strip for byte value v at byte column x of row y.
std::uint8_t ReduceLevel(std::uint8_t v, int x, int y);

class WObjectBitmapFont : public WObject {
 public:
  // From a glyph strip, the list of its characters in strip order, the letter
  // spacing and the width of a blank; mode 1, or the given mode (0 or 1). A
  // strip without alpha takes its brightness as alpha. The forms with an
  // alpha image merge it into the strip first (MergeAlpha; both images are
  // converted in place). Status 0, 1 or 2.
  WObjectBitmapFont(Image* strip, const char* glyphList, std::int32_t spacing,
                    std::int32_t spaceWidth);
  WObjectBitmapFont(Image* strip, const char* glyphList, std::int32_t spacing,
                    std::int32_t spaceWidth, std::int32_t mode);
  WObjectBitmapFont(Image* strip, Image* alpha, const char* glyphList, std::int32_t spacing,
                    std::int32_t spaceWidth);
  WObjectBitmapFont(Image* strip, Image* alpha, const char* glyphList, std::int32_t spacing,
                    std::int32_t spaceWidth, std::int32_t mode);
  ~WObjectBitmapFont() override;

  // The advance of a character: the space width for a blank, 0 without a
  // glyph, else its width plus the letter spacing.
  std::int32_t GlyphWidth(unsigned char c) const;
  std::int32_t TextWidth(const char* text) const;
  std::int32_t FontHeight() const { return stripHeight; }

  // Draws the text with its top-left corner at (x, y). Drawing mode 0 adds
  // the glyphs to what is there (a mode 0 font ORs them in), drawing mode 1
  // takes them away (a mode 0 font erases through them). 1, or 0 for an
  // unusable font or a missing context or text.
  std::int32_t DrawText(DeviceContext dc, std::int32_t x, std::int32_t y, const char* text,
                        std::int32_t drawMode);
  // Blends the glyphs by their alpha (mode 1 fonts only): 1, else 0.
  std::int32_t DrawTextBlended(DeviceContext dc, std::int32_t x, std::int32_t y, const char* text);

  std::unique_ptr<Image> work;  // the 32-bit strip (mode 1)
  std::int32_t firstColumn[256];
  std::int32_t glyphWidth[256];
  std::int32_t spacing = 0;
  std::int32_t spaceWidth = 0;
  std::int32_t mode = kFontPixelByPixel;
  std::int32_t stripWidth = 0;
  std::int32_t stripHeight = 0;
  std::unique_ptr<host::Surface> stripBitmap;  // the reduced-level strip (mode 0)

 private:
  void Build(Image* strip, Image* alpha, bool withAlpha, const char* glyphList,
             std::int32_t spacing, std::int32_t spaceWidth, std::int32_t mode);
  // Walks the text: glyph(first column, width, x) for every glyph.
  template <class Glyph>
  void Layout(const char* text, std::int32_t x, Glyph glyph) const;
};
