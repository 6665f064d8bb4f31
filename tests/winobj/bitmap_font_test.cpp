#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/surface.h"
#include "platform/image.h"
#include "tests/winobj/library_fixture.h"
#include "winobj/bitmap_font.h"
#include "winobj/image_alpha.h"
#include "winobj/wobject_app.h"

namespace {

using host::PackRgb;

// A 32-bit strip, 2 rows high, whose column i has alpha alphas[i] (in its
// second row) and colour (b, g, r) where the alpha is nonzero.
std::unique_ptr<Image> Strip(const std::vector<int>& alphas, std::uint8_t b = 60,
                             std::uint8_t g = 70, std::uint8_t r = 80) {
  auto image = std::make_unique<Image>(int(alphas.size()), 2, IMG_ARGB8888);
  for (int x = 0; x < image->width; ++x) {
    std::uint8_t* p = image->pixels + image->pitch + 4 * x;
    if (alphas[std::size_t(x)] != 0) {
      p[0] = b;
      p[1] = g;
      p[2] = r;
    }
    p[3] = std::uint8_t(alphas[std::size_t(x)]);
  }
  return image;
}

class BitmapFont : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(winobj_test::Library().status, kWObjectOk); }
};

TEST(GlyphScan, RunsAboveTwentyMakeGlyphsInListOrder) {
  const struct {
    std::vector<int> alphas;
    const char* list;
    std::vector<std::pair<int, int>> want;  // (first, width) per list character
  } cases[] = {
      {{0, 30, 30, 0, 0, 30, 30, 30, 10}, "AB", {{1, 2}, {5, 3}}},
      {{20, 30, 20, 20, 10, 0}, "A", {{1, 3}}},   // 20 neither starts nor ends a run
      {{30, 0, 30, 30, 0}, "A", {{2, 2}}},        // a one-column run does not count
      {{0, 21, 19, 0, 40, 40}, "AB", {{4, 2}, {-1, 0}}},
      {{0, 30, 30}, "A", {{1, 2}}},                // a glyph at the right edge ends there
      {{30, 30, 0, 30, 30, 0}, "A", {{0, 2}}},     // runs beyond the list are ignored
  };
  for (const auto& c : cases) {
    auto strip = Strip(c.alphas);
    std::int32_t first[256], width[256];
    std::fill(std::begin(first), std::end(first), -1);
    std::fill(std::begin(width), std::end(width), 0);
    ScanGlyphRuns(*strip, c.list, first, width);
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      const unsigned char ch = static_cast<unsigned char>(c.list[i]);
      EXPECT_EQ(first[ch], c.want[i].first) << c.list << " " << i;
      EXPECT_EQ(width[ch], c.want[i].second) << c.list << " " << i;
    }
  }
}

TEST(GlyphScan, ReducedLevelsByValueAndParity) {
  const struct {
    int v, xy;
    int want;
  } cases[] = {
      {255, 0, 255}, {191, 0, 255}, {190, 0, 127}, {190, 1, 255}, {151, 0, 127}, {151, 1, 255},
      {150, 1, 127}, {101, 0, 127}, {100, 0, 63},  {100, 1, 127}, {71, 0, 63},   {71, 1, 127},
      {70, 1, 63},   {46, 0, 63},   {45, 0, 31},   {26, 1, 31},   {25, 0, 15},   {13, 1, 15},
      {12, 0, 7},    {8, 1, 7},     {7, 0, 3},     {4, 1, 3},     {3, 0, 1},     {2, 1, 1},
      {1, 0, 0},     {0, 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReduceLevel(std::uint8_t(c.v), c.xy, 0), c.want) << c.v << " " << c.xy;
  EXPECT_EQ(ReduceLevel(160, 2, 3), 255);  // x + y odd
}

TEST(AlphaFromLuminance, RoundsTheWeightedBytes) {
  const struct {
    std::uint8_t b0, b1, b2, want;
  } cases[] = {
      {255, 0, 0, 76},   // 76.245
      {0, 255, 0, 150},  // 149.685
      {0, 0, 255, 29},   // 29.07
      {2, 0, 0, 1},      // 0.598 rounds up
      {0, 0, 4, 0},      // 0.456 rounds down
      {255, 255, 255, 255},
  };
  for (const auto& c : cases) {
    Image image(1, 1, IMG_RGB888);
    image.pixels[0] = c.b0;
    image.pixels[1] = c.b1;
    image.pixels[2] = c.b2;
    ASSERT_EQ(AlphaFromLuminance(&image), 1);
    EXPECT_EQ(image.format, IMG_ARGB8888);
    EXPECT_EQ(image.pixels[3], c.want) << int(c.b0) << " " << int(c.b1) << " " << int(c.b2);
  }
  Image broken(-1, 1, IMG_RGB888);
  EXPECT_EQ(AlphaFromLuminance(&broken), 0);
  EXPECT_EQ(AlphaFromLuminance(nullptr), 0);
}

TEST_F(BitmapFont, WidthsAdvanceBySpacingAndBlanks) {
  auto strip = Strip({30, 30, 0, 30, 30, 30, 0});
  WObjectBitmapFont font(strip.get(), "AB", 2, 5);
  ASSERT_EQ(font.status, kWObjectOk);
  EXPECT_EQ(font.mode, kFontPixelByPixel);
  EXPECT_EQ(font.GlyphWidth('A'), 4);
  EXPECT_EQ(font.GlyphWidth('B'), 5);
  EXPECT_EQ(font.GlyphWidth(' '), 5);
  EXPECT_EQ(font.GlyphWidth('Z'), 0);
  EXPECT_EQ(font.TextWidth("AB A?"), 4 + 5 + 5 + 4);
  EXPECT_EQ(font.TextWidth(nullptr), 0);
  EXPECT_EQ(font.FontHeight(), 2);
}

TEST_F(BitmapFont, StripsWithoutAlphaTakeTheirBrightness) {
  // A 24-bit strip: two bright columns, a dark gap, two more.
  Image strip(5, 1, IMG_RGB888);
  for (int x : {0, 1, 3, 4})
    for (int k = 0; k < 3; ++k) strip.pixels[3 * x + k] = 200;
  WObjectBitmapFont font(&strip, "xy", 0, 0);
  ASSERT_EQ(font.status, kWObjectOk);
  EXPECT_EQ(font.firstColumn[std::uint8_t('y')], 3);
  EXPECT_EQ(strip.format, IMG_RGB888);  // worked on a copy
  // With a separate alpha picture of another size, that alpha decides.
  Image colour(6, 1, IMG_RGB888);
  Image alpha(3, 1, IMG_GRAY8);
  alpha.pixels[1] = alpha.pixels[2] = 255;
  WObjectBitmapFont merged(&colour, &alpha, "q", 0, 0);
  ASSERT_EQ(merged.status, kWObjectOk);
  EXPECT_GE(merged.firstColumn[std::uint8_t('q')], 1);
  EXPECT_EQ(alpha.width, 6);
}

TEST_F(BitmapFont, BadArgumentsFail) {
  auto strip = Strip({30, 30});
  EXPECT_EQ(WObjectBitmapFont(nullptr, "A", 0, 0).status, kWObjectFailed);
  EXPECT_EQ(WObjectBitmapFont(strip.get(), nullptr, 0, 0).status, kWObjectFailed);
  EXPECT_EQ(WObjectBitmapFont(strip.get(), "A", 0, 0, 2).status, kWObjectFailed);
  EXPECT_EQ(WObjectBitmapFont(strip.get(), nullptr, "A", 0, 0).status, kWObjectFailed);
  WObjectBitmapFont bad(nullptr, "A", 0, 0, kFontFromBitmap);
  host::Surface dc(4, 4);
  EXPECT_EQ(bad.DrawText(&dc, 0, 0, "A", 0), 0);
  WObjectBitmapFont good(strip.get(), "A", 0, 0);
  EXPECT_EQ(good.DrawText(nullptr, 0, 0, "A", 0), 0);
  EXPECT_EQ(good.DrawText(&dc, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(good.DrawTextBlended(&dc, 0, 0, nullptr), 0);
}

TEST_F(BitmapFont, PixelFontsAddSubtractAndBlend) {
  // "A" is columns 0-1, "B" 3-4; row 0 is black, with alphas 16 and 17 over A.
  auto strip = Strip({200, 200, 0, 100, 100}, 60, 70, 80);
  strip->pixels[3] = 16;
  strip->pixels[7] = 17;
  WObjectBitmapFont font(strip.get(), "AB", 1, 3);
  ASSERT_EQ(font.status, kWObjectOk);
  ASSERT_EQ(font.firstColumn[std::uint8_t('B')], 3);
  host::Surface dc(12, 3);
  dc.Fill(0, 0, 12, 3, 200, 100, 20);  // red 200, green 100, blue 20
  // "A B": A at 1, blank 3, B at 1 + 2 + 1 + 3 = 7.
  ASSERT_EQ(font.DrawText(&dc, 1, 1, "A B", 0), 1);
  EXPECT_EQ(dc.GetPixel(1, 2), PackRgb(255, 170, 80));  // added, red clamped
  EXPECT_EQ(dc.GetPixel(1, 1), PackRgb(200, 100, 20));  // black glyph row: untouched
  EXPECT_EQ(dc.GetPixel(7, 2), PackRgb(255, 170, 80));
  EXPECT_EQ(dc.GetPixel(3, 2), PackRgb(200, 100, 20));
  ASSERT_EQ(font.DrawText(&dc, 1, 0, "A", 1), 1);
  EXPECT_EQ(dc.GetPixel(1, 1), PackRgb(120, 30, 0));    // subtracted, blue clamped
  // Blending by alpha: above 16 mixes, 16 is skipped.
  host::Surface blend(12, 3);
  blend.Fill(0, 0, 12, 3, 100, 100, 100);
  ASSERT_EQ(font.DrawTextBlended(&blend, 0, 0, "AB"), 1);
  EXPECT_EQ(blend.GetPixel(0, 1), PackRgb(84, 76, 68));  // (100 x 56 + c x 200) >> 8
  EXPECT_EQ(blend.GetPixel(3, 1), PackRgb(92, 88, 84));  // B at 2 + 1, alpha 100
  EXPECT_EQ(blend.GetPixel(0, 0), PackRgb(100, 100, 100));  // alpha 16
  EXPECT_EQ(blend.GetPixel(1, 0), PackRgb(93, 93, 93));     // alpha 17 over black glyph
  // Glyphs past the context's edge are cut, not wrapped.
  EXPECT_EQ(font.DrawText(&blend, 11, 2, "A", 0), 1);
  EXPECT_EQ(blend.GetPixel(11, 2), PackRgb(100, 100, 100));
}

TEST_F(BitmapFont, BitmapFontsPaintAndEraseThroughRasterOperations) {
  auto strip = Strip({255, 255, 0, 0}, 255, 255, 255);
  WObjectBitmapFont font(strip.get(), "A", 0, 0, kFontFromBitmap);
  ASSERT_EQ(font.status, kWObjectOk);
  EXPECT_EQ(font.work, nullptr);  // released once the bitmap is made
  ASSERT_NE(font.stripBitmap, nullptr);
  host::Surface dc(4, 2);
  dc.Fill(0, 0, 4, 2, 0x0F, 0x0F, 0x0F);
  ASSERT_EQ(font.DrawText(&dc, 1, 0, "A", 0), 1);
  EXPECT_EQ(dc.GetPixel(1, 1), PackRgb(0xFF, 0xFF, 0xFF));  // ORed in
  EXPECT_EQ(dc.GetPixel(1, 0), PackRgb(0x0F, 0x0F, 0x0F));  // black glyph row
  EXPECT_EQ(dc.GetPixel(0, 1), PackRgb(0x0F, 0x0F, 0x0F));
  ASSERT_EQ(font.DrawText(&dc, 1, 0, "A", 1), 1);
  EXPECT_EQ(dc.GetPixel(1, 1), 0u);                          // erased through the glyph
  EXPECT_EQ(dc.GetPixel(1, 0), PackRgb(0x0F, 0x0F, 0x0F));  // kept elsewhere
  EXPECT_EQ(font.DrawTextBlended(&dc, 0, 0, "A"), 0);        // pixel fonts only
  // The strip bitmap holds the reduced levels by byte column and row.
  auto grey = Strip({160, 160, 0}, 160, 160, 160);
  WObjectBitmapFont levels(grey.get(), "A", 0, 0, kFontFromBitmap);
  ASSERT_EQ(levels.status, kWObjectOk);
  EXPECT_EQ(levels.stripBitmap->GetPixel(0, 1), PackRgb(255, 127, 255));
  EXPECT_EQ(levels.stripBitmap->GetPixel(1, 1), PackRgb(127, 255, 127));
}

}  // namespace
