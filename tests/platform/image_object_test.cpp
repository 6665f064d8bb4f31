/*
 * Covers the Image object apart from format conversion: construction, error texts, cloning and
 * cropping, together with the helpers BytesPerPixel, Rect and DoublePixels. Failed construction is
 * reported through the error and valid fields, and Clone and Crop report failure by returning
 * null. The pointers they do return belong to the caller, so the tests put them straight into
 * unique_ptr.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "platform/image.h"
#include "tests/platform/image_fixture.h"

TEST(ImageObject, DefaultImageIsValidAndEmpty) {
  Image img;
  EXPECT_TRUE(img.IsOk());
  EXPECT_TRUE(img.valid);
  EXPECT_EQ(img.width, 0);
  EXPECT_EQ(img.format, 0);
  EXPECT_EQ(img.pixels, nullptr);
  EXPECT_EQ(img.palette, nullptr);
}

TEST(ImageObject, SizedConstructionAndBadSizes) {
  // A zero width is accepted and gives an empty image with pitch 0, while a negative side gives
  // error 301. The overflow rows fail at different products: 65536 * 65536 is 2^32 pixels; 100000
  // * 10000 is 10^9 pixels, which fits an int, but four bytes each do not; INT_MAX pixels fit, but
  // two bytes each overflow the pitch. Both PAL8 formats come with a palette, and GRAY8 does not.
  struct Case {
    int w, h, format;
    int error, bpp, pitch;
    bool palette;
  } cases[] = {
      {4, 3, IMG_RGB888, 0, 3, 12, false},
      {5, 2, IMG_PAL8, 0, 1, 5, true},
      {5, 2, IMG_PAL8_KEYED, 0, 1, 5, true},
      {3, 3, IMG_GRAY8, 0, 1, 3, false},
      {2, 2, IMG_ARGB4444, 0, 2, 4, false},
      {0, 7, IMG_ARGB8888, 0, 4, 0, false},
      {-1, 4, IMG_RGB888, 301, 0, 0, false},
      {4, -1, IMG_ARGB8888, 301, 0, 0, false},
      {65536, 65536, IMG_PAL8, 301, 0, 0, false},        // pixel count overflows
      {100000, 10000, IMG_ARGB8888, 301, 0, 0, false},   // byte count overflows
      {INT_MAX, 1, IMG_RGB565, 301, 0, 0, false},        // pitch overflows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " format " << c.format);
    Image img(c.w, c.h, c.format);
    EXPECT_EQ(img.error, c.error);
    // A failed image must have no pixel buffer. Its remaining fields are not compared, so the
    // zeros in those table columns are only fillers.
    if (c.error) {
      EXPECT_FALSE(img.valid);
      EXPECT_EQ(img.pixels, nullptr);
      continue;
    }
    EXPECT_TRUE(img.valid);
    EXPECT_EQ(img.pixelCount, c.w * c.h);
    EXPECT_EQ(img.bytesPerPixel, c.bpp);
    EXPECT_EQ(img.pitch, c.pitch);
    EXPECT_EQ(img.format, c.format);
    EXPECT_EQ(img.palette != nullptr, c.palette);
  }
}

// Codes without a text of their own, such as 300 and 304, read as "Ok", but 299 shares the text of
// 303. The text follows the current value of error, so one image can serve all rows.
TEST(ImageObject, ErrorTexts) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {{0, "Ok"}, {300, "Ok"}, {301, "Invalid Parameters"}, {302, "Out of memory"},
               {303, "Could not retrieve image"}, {304, "Ok"}, {299, "Could not retrieve image"}};
  Image img;
  for (const Case& c : cases) {
    img.error = c.code;
    EXPECT_STREQ(img.GetErrorString(), c.text) << c.code;
  }
}

TEST(ImageObject, BytesPerPixelAndRect) {
  // Indexed by format number: 8 to 11 take one byte, 14 to 17 two, 24 three and 32 four. Zero
  // marks an unsupported format.
  const int expected[33] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 2, 2, 2,
                            2, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 4};
  for (int f = 0; f < 33; ++f) EXPECT_EQ(BytesPerPixel(f), expected[f]) << f;
  // A negative number must also give 0 and not be treated as its absolute value, which would give
  // 1.
  EXPECT_EQ(BytesPerPixel(-8), 0);

  // Left exceeds right and top exceeds bottom, so Normalized has to swap both axes: 5, 9, -1, 2
  // becomes -1, 2, 5, 9.
  Rect r(5, 9, -1, 2);
  const Rect n = r.Normalized();
  EXPECT_EQ(n.left, -1);
  EXPECT_EQ(n.top, 2);
  EXPECT_EQ(n.right, 5);
  EXPECT_EQ(n.bottom, 9);
  // Reversed edges still span an area, so they do not count as empty. Equal left and right do,
  // even with a height of 8.
  EXPECT_FALSE(r.IsEmpty());
  EXPECT_TRUE(Rect(3, 0, 3, 8).IsEmpty());
  r.Clear();
  EXPECT_TRUE(r.IsEmpty());
  r.Set(1, 2, 3, 4);
  EXPECT_EQ(r.bottom, 4);
}

TEST(ImageObject, CloneIsDeep) {
  auto img = MakeImage(IMG_PAL8, 3, 2, {1, 2, 3, 4, 5, 6});
  img->palette[0] = 77;
  std::unique_ptr<Image> copy(img->Clone());
  ASSERT_NE(copy, nullptr);
  // Separate buffers matter because each image releases its own; a shared pointer would be freed
  // twice.
  EXPECT_NE(copy->pixels, img->pixels);
  EXPECT_NE(copy->palette, img->palette);
  EXPECT_EQ(PixelBytes(*copy), PixelBytes(*img));
  EXPECT_EQ(copy->palette[0], 77);
  EXPECT_EQ(copy->width, 3);
  EXPECT_EQ(copy->pitch, 3);
  EXPECT_EQ(copy->format, IMG_PAL8);

  // Clone refuses an image with an error even though its pixels are still there.
  img->error = IMAGE_LOAD_FAILED;
  EXPECT_EQ(img->Clone(), nullptr);
  Image invalid(-1, 1, IMG_RGB888);
  EXPECT_EQ(invalid.Clone(), nullptr);
}

TEST(ImageObject, CropZeroFillsOutsideAndNormalises) {
  std::vector<uint8_t> bytes(16);
  // Values start at 1 so that a 0 in the result can only come from the fill.
  for (int i = 0; i < 16; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
  auto img = MakeImage(IMG_GRAY8, 4, 4, bytes);

  // The source corner (0, 0) lands at (2, 2) in the result, so only the last two rows and columns
  // carry source pixels: 1, 2 and 5, 6.
  std::unique_ptr<Image> c(img->Crop(Rect(2, 2, -2, -2)));  // normalised to (-2, -2, 2, 2)
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->width, 4);
  EXPECT_EQ(c->height, 4);
  EXPECT_EQ(c->format, IMG_GRAY8);
  const std::vector<uint8_t> expected = {0, 0, 0, 0,  //
                                         0, 0, 0, 0,  //
                                         0, 0, 1, 2,  //
                                         0, 0, 5, 6};
  EXPECT_EQ(PixelBytes(*c), expected);

  // Starts in the last column of row 1, value 1 * 4 + 3 + 1 = 8, and runs two pixels past the
  // edge.
  std::unique_ptr<Image> right(img->Crop(Rect(3, 1, 6, 2)));
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(PixelBytes(*right), (std::vector<uint8_t>{8, 0, 0}));

  EXPECT_EQ(img->Crop(Rect(1, 1, 1, 3)), nullptr);
  EXPECT_EQ(img->Crop(Rect(INT_MIN, 0, INT_MAX, 1)), nullptr);  // too wide to hold
}

TEST(ImageObject, CropCarriesThePalette) {
  auto img = MakeImage(IMG_PAL8, 2, 2, {0, 1, 2, 3});
  for (int i = 0; i < kPaletteBytes; ++i) img->palette[i] = static_cast<uint8_t>(i * 7);
  // One column wide and two rows high, so it picks indices 1 and 3.
  std::unique_ptr<Image> c(img->Crop(Rect(1, 0, 2, 2)));
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->palette, nullptr);
  EXPECT_EQ(0, std::memcmp(c->palette, img->palette, kPaletteBytes));
  EXPECT_EQ(PixelBytes(*c), (std::vector<uint8_t>{1, 3}));
}

TEST(ImageObject, DoublePixels) {
  const uint8_t src[4] = {1, 2, 3, 4};
  uint8_t dst[8] = {};
  // The third argument counts units and the fourth gives the bytes in each. A unit is written
  // twice in a row, so the destination needs twice the source size.
  DoublePixels(src, dst, 2, 2);
  EXPECT_EQ(std::vector<uint8_t>(dst, dst + 8), (std::vector<uint8_t>{1, 2, 1, 2, 3, 4, 3, 4}));
  DoublePixels(src, dst, 1, 4);
  EXPECT_EQ(std::vector<uint8_t>(dst, dst + 8), (std::vector<uint8_t>{1, 2, 3, 4, 1, 2, 3, 4}));
}
