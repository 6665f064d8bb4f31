/*
 * Hands pictures whose colours encode their coordinates to WObjectBitmap and reads single pixels
 * back, so a shifted, skewed or channel-swapped copy shows up as a wrong number. The bitmap is
 * checked for tiling, for refusing unusable pictures and for taking replacement pixels. The Bitmap
 * fixture makes sure the process-wide library object is initialised first; the rectangle fill at
 * the end runs without it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "host/surface.h"
#include "platform/image.h"
#include "tests/winobj/library_fixture.h"
#include "winobj/bitmap.h"
#include "winobj/gdi.h"
#include "winobj/wobject_app.h"

namespace {

using host::PackRgb;

// A format-24 picture whose pixel (x, y) is red 10 x + y + 1, green x, blue y.
std::unique_ptr<Image> Numbered(int w, int h) {
  auto owned = std::make_unique<Image>(w, h, IMG_RGB888);
  Image& image = *owned;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = image.pixels + y * image.pitch + 3 * x;
      // Pixels are stored blue, green, red, hence the order of the three bytes. Red starts at 1,
      // so even pixel (0, 0) differs from a zeroed surface.
      p[0] = std::uint8_t(y);
      p[1] = std::uint8_t(x);
      p[2] = std::uint8_t(10 * x + y + 1);
    }
  return owned;
}

std::uint32_t NumberedAt(int x, int y) {
  return PackRgb(std::uint8_t(10 * x + y + 1), std::uint8_t(x), std::uint8_t(y));
}

class Bitmap : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(winobj_test::Library().status, kWObjectOk); }
};

TEST_F(Bitmap, DrawTilesFromTheCornerAndCutsTheLastTiles) {
  auto picture = Numbered(3, 2);
  WObjectBitmap bitmap(picture.get());
  ASSERT_EQ(bitmap.status, kWObjectOk);
  EXPECT_EQ(bitmap.width, 3);
  EXPECT_EQ(bitmap.height, 2);
  host::Surface dc(10, 8);
  dc.Fill(0, 0, 10, 8, 1, 2, 3);
  // A 7 x 5 rectangle at (1, 1): tiles of 3, 3, 1 columns and 2, 2, 1 rows.
  bitmap.Draw(&dc, 1, 1, 8, 6);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 1 && x < 8 && y >= 1 && y < 6;
      // Tiles count from the rectangle's corner, not the surface's: (7, 5) shows picture pixel (6
      // % 3, 4 % 2) = (0, 0).
      const std::uint32_t want = inside ? NumberedAt((x - 1) % 3, (y - 1) % 2) : PackRgb(1, 2, 3);
      ASSERT_EQ(dc.GetPixel(x, y), want) << x << "," << y;
    }
  // Empty, reversed or missing targets draw nothing.
  host::Surface untouched(4, 4);
  bitmap.Draw(&untouched, 2, 2, 2, 4);
  bitmap.Draw(&untouched, 3, 3, 1, 1);
  bitmap.Draw(nullptr, 0, 0, 4, 4);
  EXPECT_EQ(untouched.GetPixel(2, 2), 0u);
}

TEST_F(Bitmap, RowsOfAnyByteLengthArriveWithoutSkew) {
  // 3 pixels make 9-byte rows, 5 pixels of format 32 are converted on a copy.
  auto narrow = Numbered(3, 3);
  WObjectBitmap a(narrow.get());
  ASSERT_EQ(a.status, kWObjectOk);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(a.Pixels()->GetPixel(x, y), NumberedAt(x, y));
  auto wide = Numbered(5, 2);
  wide->ConvertTo(IMG_ARGB8888);
  WObjectBitmap b(wide.get());
  ASSERT_EQ(b.status, kWObjectOk);
  EXPECT_EQ(wide->format, IMG_ARGB8888);  // the caller's image is left alone
  EXPECT_EQ(b.Pixels()->GetPixel(4, 1), NumberedAt(4, 1));
}

TEST_F(Bitmap, UnusablePicturesGiveStatusOneAndDrawNothing) {
  Image empty;
  Image flat(4, 0, IMG_RGB888);
  Image broken(-1, 3, IMG_RGB888);
  for (Image* image : {static_cast<Image*>(nullptr), &empty, &flat, &broken}) {
    WObjectBitmap bitmap(image);
    EXPECT_EQ(bitmap.status, kWObjectFailed);
    host::Surface dc(2, 2);
    // A tiling loop stepping by a width or height of 0 would never end, so the failed state has to
    // stop Draw first.
    bitmap.Draw(&dc, 0, 0, 2, 2);  // must return at once
    EXPECT_EQ(dc.GetPixel(1, 1), 0u);
  }
}

TEST_F(Bitmap, UpdateTakesOnlyAPictureOfTheSameSize) {
  auto first = Numbered(2, 2);
  WObjectBitmap bitmap(first.get());
  Image next(2, 2, IMG_ARGB8888);
  // Pixel (1, 1) of a picture 2 wide has index 3, and byte 2 of it is red.
  next.pixels[4 * 3 + 2] = 99;  // red of (1, 1)
  host::Surface dc(2, 2);
  EXPECT_EQ(bitmap.Update(&dc, &next), 1);
  // The constructor converts a copy, but Update converts the caller's own picture.
  EXPECT_EQ(next.format, IMG_RGB888);
  EXPECT_EQ(bitmap.Pixels()->GetPixel(1, 1), PackRgb(99, 0, 0));
  auto other = Numbered(3, 2);
  EXPECT_EQ(bitmap.Update(&dc, other.get()), 0);
  EXPECT_EQ(bitmap.Update(&dc, nullptr), 0);
}

TEST(FillRectRgb, FillsTheClippedRectangle) {
  host::Surface dc(4, 4);
  // Right and bottom are exclusive: clipped to 4 x 4, columns 2-3 and rows 0-1 remain.
  const Rect r(2, -1, 9, 2);
  FillRectRgb(&dc, &r, 10, 20, 30);
  EXPECT_EQ(dc.GetPixel(3, 1), PackRgb(10, 20, 30));
  EXPECT_EQ(dc.GetPixel(1, 1), 0u);
  EXPECT_EQ(dc.GetPixel(3, 2), 0u);
  FillRectRgb(nullptr, &r, 1, 1, 1);
  FillRectRgb(&dc, nullptr, 1, 1, 1);
}

}  // namespace
