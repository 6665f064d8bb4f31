/*
 * Checks Image::Tile and Image::AdjustHSL on images of a few pixels, comparing the stored bytes.
 * MakeImage repeats a short byte list until the image is full, so {1} fills a whole picture. Tile
 * is tested first for its rule on a single pixel, then for the sources it refuses, then for how
 * the source grid lines up when the rectangle reaches past the image. Both methods return 1 when
 * they did the work and 0 when they refused.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/image.h"
#include "tests/platform/image_fixture.h"

namespace {

// Pixels are given as stored bytes, low byte first: {0x34, 0x12} is the 16-bit value 0x1234. The
// 24 and 32-bit formats run blue, green, red, with alpha as the fourth byte.
struct TileCase {
  const char* what;
  int dstFormat;
  std::vector<uint8_t> dst;
  int srcFormat;
  std::vector<uint8_t> src;
  std::vector<uint8_t> expected;
};

}  // namespace

// One source pixel tiled over one destination pixel, per transfer rule.
TEST(ImageTile, TransferRules) {
  // Blends drop the fraction. In the alpha 128 row, red keeps 127/255 of 100, which is 49.8 and is
  // stored as 49. Rows that skip start from a nonzero destination, so an unwanted write would
  // show.
  const TileCase cases[] = {
      {"32: opaque black is skipped (green high nibble 0)", IMG_ARGB8888, {9, 8, 7, 6}, IMG_ARGB8888,
       {0, 0, 0, 0xFF}, {9, 8, 7, 6}},
      {"32: alpha 0 with green high nibble set still blends", IMG_ARGB8888, {10, 20, 30, 40}, IMG_ARGB8888,
       {200, 0xF0, 0, 0}, {10, 20, 30, 0xFF}},
      {"32: opaque copies", IMG_ARGB8888, {1, 2, 3, 4}, IMG_ARGB8888, {5, 0x16, 7, 0xFF}, {5, 0x16, 7, 0xFF}},
      {"32: alpha 128 mixes", IMG_ARGB8888, {0, 0, 100, 0xFF}, IMG_ARGB8888, {200, 0xF0, 0, 128},
       {100, 120, 49, 0xFF}},
      {"15: bit 15 clear skips", IMG_ARGB1555, {0x34, 0x12}, IMG_ARGB1555, {0xFF, 0x7F}, {0x34, 0x12}},
      {"15: bit 15 set copies", IMG_ARGB1555, {0x34, 0x12}, IMG_ARGB1555, {0x01, 0x80}, {0x01, 0x80}},
      {"17: alpha 0 skips", IMG_ARGB4444, {0x34, 0x12}, IMG_ARGB4444, {0xFF, 0x0F}, {0x34, 0x12}},
      {"17: alpha 15 copies", IMG_ARGB4444, {0x34, 0x12}, IMG_ARGB4444, {0x21, 0xF3}, {0x21, 0xF3}},
      // r: 10 * 8/15 + 3 * 7/15 = 6.73; g: 0 + 12 * 7/15 = 5.6; b: 5 * 8/15 + 0 = 2.67
      {"17: alpha 8 mixes nibbles", IMG_ARGB4444, {0xC0, 0x03}, IMG_ARGB4444, {0x05, 0x8A}, {0x52, 0xF6}},
      {"16: plain copy", IMG_RGB565, {0x34, 0x12}, IMG_RGB565, {0x00, 0x00}, {0x00, 0x00}},
      {"24: plain copy", IMG_RGB888, {1, 2, 3}, IMG_RGB888, {4, 5, 6}, {4, 5, 6}},
      {"8: plain copy", IMG_GRAY8, {1}, IMG_GRAY8, {0}, {0}},
      {"15 onto 16 widens and narrows", IMG_RGB565, {0x00, 0x00}, IMG_ARGB1555, {0x00, 0xFC}, {0x00, 0xF8}},
      {"15 without alpha onto 16 skips", IMG_RGB565, {0x34, 0x12}, IMG_ARGB1555, {0x00, 0x7C}, {0x34, 0x12}},
      // red 224 * 8/15 = 119.5 -> 14; green 248 * 7/15 = 115.7 -> 14; alpha bit set
      {"17 onto 15 blends", IMG_ARGB1555, {0xE0, 0x03}, IMG_ARGB4444, {0x00, 0x8E}, {0xC0, 0xB9}},
      {"17 opaque onto 16: 15 << 4 >> 3", IMG_RGB565, {0x00, 0x00}, IMG_ARGB4444, {0x0F, 0xF0}, {0x1E, 0x00}},
      {"16 onto 15 draws opaque", IMG_ARGB1555, {0x00, 0x00}, IMG_RGB565, {0xFF, 0xFF}, {0xFF, 0xFF}},
  };
  for (const TileCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto dst = MakeImage(c.dstFormat, 1, 1, c.dst);
    auto src = MakeImage(c.srcFormat, 1, 1, c.src);
    EXPECT_EQ(dst->Tile(Rect(0, 0, 1, 1), src.get()), 1);
    EXPECT_EQ(PixelBytes(*dst), c.expected);
  }
}

TEST(ImageTile, RefusesMissingFailedOrMismatchedSources) {
  auto dst = MakeImage(IMG_ARGB8888, 2, 2, {1});
  auto rgb = MakeImage(IMG_RGB888, 1, 1, {2});
  auto failed = MakeImage(IMG_ARGB8888, 1, 1, {3});
  // The pixels are intact and the format matches, so the error field alone makes Tile refuse this
  // source.
  failed->error = IMAGE_LOAD_FAILED;
  EXPECT_EQ(dst->Tile(Rect(0, 0, 2, 2), nullptr), 0);
  EXPECT_EQ(dst->Tile(Rect(0, 0, 2, 2), rgb.get()), 0);
  EXPECT_EQ(dst->Tile(Rect(0, 0, 2, 2), failed.get()), 0);
  auto gray = MakeImage(IMG_GRAY8, 1, 1, {3});
  auto pal = MakeImage(IMG_PAL8, 1, 1, {3});
  EXPECT_EQ(gray->Tile(Rect(0, 0, 1, 1), pal.get()), 0);  // one-byte formats do not mix
  // The three refused calls on dst must leave all 16 bytes (2 * 2 * 4) as they were.
  EXPECT_EQ(PixelBytes(*dst), std::vector<uint8_t>(16, 1));
}

// The source repeats in a grid anchored at the rectangle's top-left corner;
// cells are cut to the rectangle and clipped to the image.
TEST(ImageTile, GridFromTheCornerClippedToTheImage) {
  auto src = MakeImage(IMG_GRAY8, 2, 2, {1, 2, 3, 4});
  auto dst = MakeImage(IMG_GRAY8, 5, 4, {0});
  // Right and bottom edges are exclusive, so column 4 and row 3 stay 0. Image pixel (0, 0) lies 1
  // right of and 2 below the corner; modulo the 2 x 2 source that is column 1, row 0, value 2.
  ASSERT_EQ(dst->Tile(Rect(4, 3, -1, -2), src.get()), 1);  // normalised to (-1, -2, 4, 3)
  const std::vector<uint8_t> expected = {2, 1, 2, 1, 0,  //
                                         4, 3, 4, 3, 0,  //
                                         2, 1, 2, 1, 0,  //
                                         0, 0, 0, 0, 0};
  EXPECT_EQ(PixelBytes(*dst), expected);
}

TEST(ImageTile, HugeRectangleCoversOnlyTheImage) {
  auto src = MakeImage(IMG_RGB565, 3, 1, {0x01, 0x00, 0x02, 0x00, 0x03, 0x00});
  auto dst = MakeImage(IMG_RGB565, 4, 2, {0});
  // The offset of column 0 from the left edge is 2147483648, one more than an int holds, so it
  // needs wider arithmetic. The work must also be limited to the image, as visiting every cell of
  // this rectangle would take far too long.
  ASSERT_EQ(dst->Tile(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), src.get()), 1);
  // Column x takes source column (x - INT_MIN) mod 3 = (x + 2) mod 3.
  EXPECT_EQ(PixelAt(*dst, 0, 0), (std::vector<uint8_t>{0x03, 0x00}));
  EXPECT_EQ(PixelAt(*dst, 1, 1), (std::vector<uint8_t>{0x01, 0x00}));
  EXPECT_EQ(PixelAt(*dst, 3, 1), (std::vector<uint8_t>{0x03, 0x00}));
}

TEST(ImageHsl, FormatsAndShifts) {
  auto red = MakeImage(IMG_RGB888, 2, 1, {0, 0, 0xFF});
  // A sixth of the hue circle is 5460 units, so this shift is 10920. The check reads the second
  // pixel to show that the whole row is changed.
  ASSERT_EQ(red->AdjustHSL(2 * 5460.0f, 0, 0), 1);  // a third of the circle: red to green
  EXPECT_EQ(PixelAt(*red, 1, 0), (std::vector<uint8_t>{0, 0xFF, 0}));

  auto grey = MakeImage(IMG_RGB565, 1, 1, {0x10, 0x84});  // mid grey
  ASSERT_EQ(grey->AdjustHSL(0, 0, 40000.0f), 1);         // lightness clamps to white
  EXPECT_EQ(PixelBytes(*grey), (std::vector<uint8_t>{0xFF, 0xFF}));

  auto pal = MakeImage(IMG_PAL8, 1, 1, {5});
  // The pointer is cleared after the delete so that the image counts as having no palette and the
  // freed block is not used again.
  delete[] pal->palette;
  pal->palette = nullptr;
  ASSERT_EQ(pal->AdjustHSL(0, 0, -40000.0f), 1);  // palette-less: its grey ramp darkened
  ASSERT_NE(pal->palette, nullptr);
  EXPECT_EQ(pal->palette[5 * 3], 0);
  // For paletted images only the palette changes: the pixel keeps index 5, while entry 5 drops
  // from grey 5 to 0.
  EXPECT_EQ(PixelBytes(*pal), (std::vector<uint8_t>{5}));

  auto gray = MakeImage(IMG_GRAY8, 1, 1, {5});
  // Neither 8-bit grey nor 32-bit images are adjusted; the call returns 0 even with nonzero
  // shifts.
  EXPECT_EQ(gray->AdjustHSL(1, 1, 1), 0);
  auto argb = MakeImage(IMG_ARGB8888, 1, 1, {5});
  EXPECT_EQ(argb->AdjustHSL(1, 1, 1), 0);
}
