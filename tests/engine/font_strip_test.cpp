#include "engine/font_strip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"

namespace {

// A format-32 strip whose column x has alpha columns[x] in every row (the
// colour bytes carry x so copies can be traced).
Image* Strip(const std::vector<int>& columns, int height) {
  auto* image = new Image(static_cast<int>(columns.size()), height, IMG_ARGB8888);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < image->width; ++x) {
      std::uint8_t* p = image->pixels + y * image->pitch + 4 * x;
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[3] = static_cast<std::uint8_t>(columns[x]);
    }
  return image;
}

struct Glyphs {
  GlyphRecord g[256] = {};
};

TEST(FontStrip, MeasureCountsRunsBetweenTransparentColumns) {
  std::unique_ptr<Image> strip(Strip({0, 200, 200, 0, 100, 100, 100, 0}, 4));
  const auto alpha = ColumnAlpha(*strip);
  Glyphs glyphs;
  EXPECT_EQ(MeasureGlyphRuns(alpha, 4, "AB", 1, glyphs.g), 20);
  EXPECT_EQ(glyphs.g[static_cast<unsigned char>('A')].width, 2);
  EXPECT_EQ(glyphs.g[static_cast<unsigned char>('B')].width, 3);

  struct Case {
    std::vector<int> columns;
    std::string list;
    int threshold;  // 0: unsuitable
  };
  const Case cases[] = {
      {{0, 200, 200, 0, 200, 0}, "AB", 1},
      {{0, 200, 200, 5, 200, 0}, "AB", 6},     // the gap only counts from t = 6
      {{0, 200, 200, 200, 200, 0}, "AB", 0},   // glyphs touch
      {{0, 200, 0, 200, 0}, "ABC", 0},         // list longer than the runs
      {{0, 200, 0, 200, 0, 200, 0}, "AB", 1},  // extra runs after the list are ignored
      {{0, 200, 0, 200, 200}, "AB", 0},        // the last run never ends
      {{0, 200, 0}, "", 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Image> s(Strip(c.columns, 2));
    std::int64_t area = -1;
    EXPECT_EQ(FindGlyphThreshold(ColumnAlpha(*s), 2, c.list, glyphs.g, &area), c.threshold)
        << c.list << " " << c.columns.size();
    if (c.threshold == 0) {
      EXPECT_EQ(area, 0);
    }
  }
}

TEST(FontStrip, MeasureIndexesGlyphsByUnsignedByte) {
  std::unique_ptr<Image> strip(Strip({0, 200, 0}, 1));
  Glyphs glyphs;
  const std::string list(1, static_cast<char>(0xBF));  // я as the fonts store it
  EXPECT_EQ(MeasureGlyphRuns(ColumnAlpha(*strip), 1, list, 1, glyphs.g), 1);
  EXPECT_EQ(glyphs.g[0xBF].width, 1);
}

TEST(FontStrip, AtlasSideIsThePowerOfTwoAboveTheRoot) {
  struct Case {
    std::int64_t area;
    std::int32_t side;
  };
  const Case cases[] = {{1000, 64}, {40000, 256}, {240000, 0},  {0, 2},
                        {1, 2},     {4, 4},       {236000, 512}};
  for (const Case& c : cases) EXPECT_EQ(AtlasSide(c.area), c.side) << c.area;
}

TEST(FontStrip, PackCopiesOpaqueTexelsAndPlacesGlyphs) {
  // Glyph A: columns 1-2; glyph B: columns 4-6. Height 3. Row 0 of column 5
  // has alpha 0 and is not copied.
  std::unique_ptr<Image> strip(Strip({0, 200, 200, 0, 100, 100, 100, 0}, 3));
  strip->pixels[0 * strip->pitch + 4 * 5 + 3] = 0;
  Glyphs glyphs;
  const auto alpha = ColumnAlpha(*strip);
  std::int64_t area = 0;
  ASSERT_EQ(FindGlyphThreshold(alpha, 3, "AB", glyphs.g, &area), 1);
  Image atlas(8, 8, IMG_ARGB8888);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(PackGlyphs(*strip, alpha, atlas, "AB", 1, glyphs.g));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  auto texel = [&](int x, int y) { return atlas.pixels + y * atlas.pitch + 4 * x; };
  EXPECT_EQ(texel(0, 0)[0], 1);  // A's first column from strip column 1
  EXPECT_EQ(texel(1, 2)[0], 2);
  EXPECT_EQ(texel(2, 1)[0], 4);  // B follows at atlas column 2
  EXPECT_EQ(texel(3, 0)[3], 0);  // transparent texel left 0
  EXPECT_EQ(texel(3, 1)[0], 5);
  // A: start (1, 1), end x 2; B: start (3, 1), end x 5; bottom 3; S = 8.
  EXPECT_FLOAT_EQ(glyphs.g[static_cast<unsigned char>('A')].topLeft.u, 1 / 8.0f);
  EXPECT_FLOAT_EQ(glyphs.g[static_cast<unsigned char>('A')].topLeft.v, 1 / 8.0f);
  EXPECT_FLOAT_EQ(glyphs.g[static_cast<unsigned char>('A')].bottomRight.u, 2 / 8.0f);
  EXPECT_FLOAT_EQ(glyphs.g[static_cast<unsigned char>('A')].bottomRight.v, 3 / 8.0f);
  EXPECT_FLOAT_EQ(glyphs.g[static_cast<unsigned char>('B')].topLeft.u, 3 / 8.0f);
  EXPECT_FLOAT_EQ(glyphs.g[static_cast<unsigned char>('B')].bottomRight.u, 5 / 8.0f);
}

TEST(FontStrip, PackStartsNewRowsAndReportsFailures) {
  // Three glyphs of width 3 in a 4-wide atlas: each goes to its own row.
  std::unique_ptr<Image> strip(Strip({0, 9, 9, 9, 0, 9, 9, 9, 0, 9, 9, 9, 0}, 1));
  const auto alpha = ColumnAlpha(*strip);
  Glyphs glyphs;
  std::int64_t area = 0;
  ASSERT_EQ(FindGlyphThreshold(alpha, 1, "abc", glyphs.g, &area), 1);
  Image atlas(4, 4, IMG_ARGB8888);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(PackGlyphs(*strip, alpha, atlas, "abc", 1, glyphs.g));
  testing::internal::GetCapturedStdout();
  EXPECT_FLOAT_EQ(glyphs.g[static_cast<unsigned char>('a')].topLeft.v, 1 / 4.0f);
  EXPECT_FLOAT_EQ(glyphs.g[static_cast<unsigned char>('b')].topLeft.v, 2 / 4.0f);  // width + x >= side: new row
  EXPECT_FLOAT_EQ(glyphs.g[static_cast<unsigned char>('c')].topLeft.v, 3 / 4.0f);

  Image small(2, 2, IMG_ARGB8888);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(PackGlyphs(*strip, alpha, small, "abc", 1, glyphs.g));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Font: Overflow\n");

  Image big(16, 16, IMG_ARGB8888);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(PackGlyphs(*strip, alpha, big, "abcd", 1, glyphs.g));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Font: Mismatch\n");
}

}  // namespace
