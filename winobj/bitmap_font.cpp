/*
 * Cuts a strip of glyph pictures into characters and draws text with them on a device context. The
 * constructors end in Build, which copies the strip, sees that it has alpha, and records a first
 * column and a width for each character found. Mode 0 then turns the copy into a bitmap of few
 * levels and frees the copy; mode 1 keeps it for reading pixel by pixel. Measuring and drawing
 * share the two tables, and both draw calls walk the text through Layout. They check status first,
 * because the picture they draw from is certain to exist only after a complete Build.
 */
#include "winobj/bitmap_font.h"

#include <algorithm>

#include "platform/merge_alpha.h"
#include "winobj/bitmap.h"
#include "winobj/image_alpha.h"
#include "winobj/library.h"

namespace {

// Levels of the reduced strip: bytes from `low` up take `level`, or `oddLevel`
// where x + y is odd.
struct LevelBand {
  int low;
  std::uint8_t level, oddLevel;
};
// Ordered from the highest low downwards, because ReduceLevel takes the first band that fits.
// Values 0 and 1 fit none and become 0.
constexpr LevelBand kLevels[] = {
    {191, 255, 255}, {151, 127, 255}, {101, 127, 127}, {71, 63, 127}, {46, 63, 63},
    {26, 31, 31},    {13, 15, 15},    {8, 7, 7},       {4, 3, 3},     {2, 1, 1},
};

// Glyph-drawing threshold of the pixel-by-pixel fonts: colour sum and alpha.
constexpr int kPixelSumThreshold = 20;
constexpr int kBlendAlphaThreshold = 16;

bool HasAlpha(int format) {
  return format == IMG_ARGB1555 || format == IMG_ARGB4444 || format == IMG_ARGB8888;
}

std::uint8_t Clamp(int v) { return std::uint8_t(std::clamp(v, 0, 255)); }

}  // namespace

// Where the two levels of a band differ, neighbouring bytes alternate in a checkerboard that
// averages to a level between them. For example 160 falls in the band from 151 and gives 127 where
// x + y is even, 255 where it is odd.
std::uint8_t ReduceLevel(std::uint8_t v, int x, int y) {
  const bool odd = ((x + y) & 1) != 0;
  for (const LevelBand& band : kLevels)
    if (v >= band.low) return odd ? band.oddLevel : band.level;
  return 0;
}

// The strip must have four bytes per pixel with alpha in the fourth. Only characters that get a
// run are written, so the caller fills both tables beforehand. A character listed twice keeps its
// later run.
void ScanGlyphRuns(const Image& strip, const char* glyphList, std::int32_t (&first)[256],
                   std::int32_t (&width)[256]) {
  const auto* list = reinterpret_cast<const unsigned char*>(glyphList);
  bool inRun = false;
  std::int32_t start = 0;
  // A run wider than one column is the current character's glyph.
  auto close = [&](std::int32_t end) {
    inRun = false;
    // A run of one column is dropped without using up a list character, so a stray speck does not
    // shift the characters after it.
    if (end - start > 1) {
      first[*list] = start;
      width[*list] = end - start;
      ++list;
    }
  };
  // Runs left over once the list is used up are ignored.
  for (std::int32_t col = 0; col < strip.width && *list != 0; ++col) {
    int top = 0;
    for (std::int32_t row = 0; row < strip.height; ++row)
      top = std::max<int>(top, strip.pixels[std::ptrdiff_t(row) * strip.pitch + 4 * col + 3]);
    // A column whose top equals the threshold neither starts nor ends a run. With threshold 20,
    // tops of 0, 25, 20, 30, 5 give one run that starts at column 1 and is 3 wide.
    if (!inRun && top > kGlyphAlphaThreshold) {
      inRun = true;
      start = col;
    } else if (inRun && top < kGlyphAlphaThreshold) {
      close(col);
    }
  }
  // A glyph that touches the strip's right edge ends there.
  if (inRun && *list != 0) close(strip.width);
}

WObjectBitmapFont::WObjectBitmapFont(Image* strip, const char* glyphList, std::int32_t spacing_,
                                     std::int32_t spaceWidth_) {
  Build(strip, nullptr, false, glyphList, spacing_, spaceWidth_, kFontPixelByPixel);
}

WObjectBitmapFont::WObjectBitmapFont(Image* strip, const char* glyphList, std::int32_t spacing_,
                                     std::int32_t spaceWidth_, std::int32_t mode_) {
  Build(strip, nullptr, false, glyphList, spacing_, spaceWidth_, mode_);
}

WObjectBitmapFont::WObjectBitmapFont(Image* strip, Image* alpha, const char* glyphList,
                                     std::int32_t spacing_, std::int32_t spaceWidth_) {
  Build(strip, alpha, true, glyphList, spacing_, spaceWidth_, kFontPixelByPixel);
}

WObjectBitmapFont::WObjectBitmapFont(Image* strip, Image* alpha, const char* glyphList,
                                     std::int32_t spacing_, std::int32_t spaceWidth_,
                                     std::int32_t mode_) {
  Build(strip, alpha, true, glyphList, spacing_, spaceWidth_, mode_);
}

WObjectBitmapFont::~WObjectBitmapFont() = default;

void WObjectBitmapFont::Build(Image* strip, Image* alpha, bool withAlpha, const char* glyphList,
                              std::int32_t spacing_, std::int32_t spaceWidth_,
                              std::int32_t mode_) {
  // Set first, so that an early return below leaves the font marked as failed.
  status = kWObjectFailed;
  // Column 0 is a valid start, so -1 marks a character without a glyph.
  std::fill(std::begin(firstColumn), std::end(firstColumn), -1);
  std::fill(std::begin(glyphWidth), std::end(glyphWidth), 0);
  spacing = spacing_;
  spaceWidth = spaceWidth_;
  mode = mode_;
  if (!LibraryInitialised()) {
    status = kWObjectNoLibrary;
    return;
  }
  // This changes the caller's own images, since it runs before the copy is made.
  if (withAlpha && MergeAlpha(strip, alpha) == 0) return;
  if (!ImageUsable(strip) || glyphList == nullptr ||
      (mode != kFontFromBitmap && mode != kFontPixelByPixel))
    return;
  // The conversions from here on work on a copy and leave the caller's strip as it is.
  work.reset(strip->Clone());
  if (!work) return;
  if (HasAlpha(work->format)) {
    work->ConvertTo(IMG_ARGB8888);
  } else {
    AlphaFromLuminance(work.get());
  }
  if (!ImageUsable(work.get()) || work->format != IMG_ARGB8888) return;
  stripWidth = work->width;
  stripHeight = work->height;
  // The scan reads alpha, so it has to come before mode 0 converts the copy to a format without
  // it.
  ScanGlyphRuns(*work, glyphList, firstColumn, glyphWidth);

  if (mode == kFontFromBitmap) {
    work->ConvertTo(IMG_RGB888);
    if (!ImageUsable(work.get()) || work->format != IMG_RGB888) return;
    for (std::int32_t y = 0; y < stripHeight; ++y) {
      std::uint8_t* row = work->pixels + std::ptrdiff_t(y) * work->pitch;
      // x counts bytes, not pixels, so the colour bytes of one pixel can fall on different squares
      // of the checkerboard.
      for (std::int32_t x = 0; x < 3 * stripWidth; ++x) row[x] = ReduceLevel(row[x], x, y);
    }
    stripBitmap = std::make_unique<host::Surface>(stripWidth, stripHeight);
    CopyImageToSurface(*work, *stripBitmap);
    work.reset();
  }
  status = kWObjectOk;
}

std::int32_t WObjectBitmapFont::GlyphWidth(unsigned char c) const {
  // Tested before the tables, so a blank keeps its own width even if the list gave it a glyph, and
  // no letter spacing is added.
  if (c == ' ') return spaceWidth;
  if (firstColumn[c] < 0 || glyphWidth[c] == 0) return 0;
  return glyphWidth[c] + spacing;
}

// The letter spacing after the last glyph is counted too: widths 5 and 7 with spacing 2 give 16.
std::int32_t WObjectBitmapFont::TextWidth(const char* text) const {
  if (text == nullptr) return 0;
  std::int32_t sum = 0;
  for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
    sum += GlyphWidth(*p);
  return sum;
}

// The advance here must stay equal to GlyphWidth, or drawn text would no longer match TextWidth. A
// character without a glyph is passed over and takes no room.
template <class Glyph>
void WObjectBitmapFont::Layout(const char* text, std::int32_t x, Glyph glyph) const {
  for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    const unsigned char c = *p;
    if (c == ' ') {
      x += spaceWidth;
    } else if (firstColumn[c] >= 0 && glyphWidth[c] > 0) {
      glyph(firstColumn[c], glyphWidth[c], x);
      x += glyphWidth[c] + spacing;
    }
  }
}

std::int32_t WObjectBitmapFont::DrawText(DeviceContext dc, std::int32_t x, std::int32_t y,
                                         const char* text, std::int32_t drawMode) {
  if (status != kWObjectOk || dc == nullptr || text == nullptr) return 0;
  if (mode == kFontFromBitmap) {
    Layout(text, x, [&](std::int32_t col, std::int32_t w, std::int32_t gx) {
      if (drawMode == 0) {
        host::Blit(*dc, gx, y, w, stripHeight, stripBitmap.get(), col, 0, host::kRopSourcePaint);
      } else {
        // Inverting first and then storing NOT (source OR destination) leaves destination AND NOT
        // source, which clears the bits set in the glyph. Destination F0 with source 30 becomes
        // 0F, then C0.
        host::Blit(*dc, gx, y, w, stripHeight, nullptr, 0, 0, host::kRopDestInvert);
        host::Blit(*dc, gx, y, w, stripHeight, stripBitmap.get(), col, 0,
                   host::kRopNotSourceErase);
      }
    });
    return 1;
  }
  const int sign = drawMode == 0 ? 1 : -1;
  Layout(text, x, [&](std::int32_t col, std::int32_t w, std::int32_t gx) {
    for (std::int32_t row = 0; row < stripHeight; ++row) {
      const std::uint8_t* g = work->pixels + std::ptrdiff_t(row) * work->pitch + 4 * col;
      for (std::int32_t i = 0; i < w; ++i, g += 4) {
        // Nearly black strip pixels count as background and leave the destination alone.
        if (g[0] + g[1] + g[2] <= kPixelSumThreshold) continue;
        const std::uint32_t d = dc->GetPixel(gx + i, y + row);
        // This value is no colour, so there is nothing to add to.
        if (d == host::kInvalidColour) continue;
        // The strip holds its colour bytes in the opposite order to the context's colour value, so
        // g[2] goes with the low byte. Sums are clamped: 200 + 100 stays at 255 instead of
        // wrapping round.
        dc->SetPixel(gx + i, y + row,
                     host::PackRgb(Clamp(int(d & 0xFF) + sign * g[2]),
                                   Clamp(int((d >> 8) & 0xFF) + sign * g[1]),
                                   Clamp(int((d >> 16) & 0xFF) + sign * g[0])));
      }
    }
  });
  return 1;
}

std::int32_t WObjectBitmapFont::DrawTextBlended(DeviceContext dc, std::int32_t x, std::int32_t y,
                                                const char* text) {
  if (status != kWObjectOk || mode != kFontPixelByPixel || dc == nullptr || text == nullptr)
    return 0;
  Layout(text, x, [&](std::int32_t col, std::int32_t w, std::int32_t gx) {
    for (std::int32_t row = 0; row < stripHeight; ++row) {
      const std::uint8_t* g = work->pixels + std::ptrdiff_t(row) * work->pitch + 4 * col;
      for (std::int32_t i = 0; i < w; ++i, g += 4) {
        const int a = g[3];
        if (a <= kBlendAlphaThreshold) continue;
        const std::uint32_t d = dc->GetPixel(gx + i, y + row);
        if (d == host::kInvalidColour) continue;
        // The weights add up to 256, so a shift replaces the division. With alpha 128, 100 under
        // 200 gives 150; with alpha 255, 0 under 255 gives 254, so the old colour keeps a 1/256
        // share.
        auto mix = [&](int dest, int glyph) { return Clamp((dest * (256 - a) + glyph * a) >> 8); };
        dc->SetPixel(gx + i, y + row,
                     host::PackRgb(mix(int(d & 0xFF), g[2]), mix(int((d >> 8) & 0xFF), g[1]),
                                   mix(int((d >> 16) & 0xFF), g[0])));
      }
    }
  });
  return 1;
}
