#include <gtest/gtest.h>

#include "platform/image.h"
#include "tests/platform/image_fixture.h"

TEST(ImageResize, UniformWhiteLosesOneStep) {
  for (int format : {IMG_ARGB8888, IMG_RGB888}) {
    SCOPED_TRACE(format);
    auto img = MakeImage(format, 2, 2, {0xFF});
    img->Resize(4, 4);
    ASSERT_TRUE(img->IsOk());
    EXPECT_EQ(img->format, format);
    EXPECT_EQ(img->width, 4);
    EXPECT_EQ(img->height, 4);
    EXPECT_EQ(img->pixelCount, 16);
    EXPECT_EQ(img->pitch, 4 * BytesPerPixel(format));
    // 255 * 255 >> 8 through the multiply table.
    EXPECT_EQ(PixelAt(*img, 0, 0), std::vector<uint8_t>(BytesPerPixel(format), 254));
  }
}

// Source 2 x 2 (per byte): top row 200, 100; bottom row 0, 0. Upscaled to
// 4 x 4 the sample steps are halves: weights (fx, fy = 8) are 63 each, and
// output row 1 blends source row 0 with itself because the next output row
// already samples the last source row.
TEST(ImageResize, BilinearWeightsAndTheEdgeRowRule) {
  std::vector<uint8_t> bytes;
  for (uint8_t v : {200, 100, 0, 0})
    for (int c = 0; c < 4; ++c) bytes.push_back(v);
  auto img = MakeImage(IMG_ARGB8888, 2, 2, bytes);
  img->Resize(4, 4);
  ASSERT_TRUE(img->IsOk());
  struct Case {
    int x, y;
    uint8_t value;
  } cases[] = {
      {0, 0, 199},  // mul[255][200]
      {1, 0, 148},  // mul[127][200] + mul[127][100] = 99 + 49
      {1, 1, 146},  // 2 * (mul[63][200] + mul[63][100]) = 2 * (49 + 24)
      {3, 0, 98},   // the last column is its own right neighbour: 2 * mul[127][100]
      {0, 2, 0},    // source row 1
      {2, 3, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PixelAt(*img, c.x, c.y), std::vector<uint8_t>(4, c.value)) << c.x << "," << c.y;
}

TEST(ImageResize, OneByteFormatsPickNearestAndKeepThePalette) {
  auto img = MakeImage(IMG_PAL8, 2, 2, {1, 2, 3, 4});
  uint8_t* palette = img->palette;
  palette[3] = 42;
  img->Resize(4, 3);
  ASSERT_TRUE(img->IsOk());
  EXPECT_EQ(img->format, IMG_PAL8);
  EXPECT_EQ(img->palette, palette);
  EXPECT_EQ(img->palette[3], 42);
  EXPECT_EQ(img->pitch, 4);
  const std::vector<uint8_t> expected = {1, 1, 2, 2,  //
                                         1, 1, 2, 2,  //
                                         3, 3, 4, 4};
  EXPECT_EQ(PixelBytes(*img), expected);

  auto gray = MakeImage(IMG_GRAY8, 4, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  gray->Resize(2, 2);
  EXPECT_EQ(PixelBytes(*gray), (std::vector<uint8_t>{0, 2, 8, 10}));
}

TEST(ImageResize, BadSizesAndNoOps) {
  for (auto [w, h] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-3, 2}}) {
    auto img = MakeImage(IMG_RGB888, 2, 2, {7});
    const uint8_t* before = img->pixels;
    img->Resize(w, h);
    EXPECT_EQ(img->error, IMAGE_BAD_PARAMETERS) << w << "x" << h;
    EXPECT_EQ(img->width, 2);
    EXPECT_EQ(img->pixels, before);
  }
  auto same = MakeImage(IMG_RGB888, 2, 2, {7});
  const uint8_t* before = same->pixels;
  same->Resize(2, 2);
  EXPECT_TRUE(same->IsOk());
  EXPECT_EQ(same->pixels, before);

  auto failed = MakeImage(IMG_RGB888, 2, 2, {7});
  failed->error = IMAGE_LOAD_FAILED;
  failed->Resize(8, 8);
  EXPECT_EQ(failed->width, 2);

  Image empty;
  empty.Resize(4, 4);
  EXPECT_TRUE(empty.IsOk());
  EXPECT_EQ(empty.pixels, nullptr);
}

TEST(ImageResize, DownscaleSamplesEveryOtherPixel) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 16; ++i) bytes.insert(bytes.end(), {static_cast<uint8_t>(i * 16), 0, 0, 0xFF});
  auto img = MakeImage(IMG_ARGB8888, 4, 4, bytes);
  img->Resize(2, 1);
  ASSERT_TRUE(img->IsOk());
  // Step 2 in x, 4 in y, fractions 0: each output takes its top-left source
  // through mul[255][p].
  EXPECT_EQ(PixelAt(*img, 0, 0), (std::vector<uint8_t>{0, 0, 0, 254}));
  EXPECT_EQ(PixelAt(*img, 1, 0), (std::vector<uint8_t>{31, 0, 0, 254}));
}
