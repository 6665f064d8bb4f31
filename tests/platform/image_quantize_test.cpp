#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/image.h"
#include "platform/library_random.h"
#include "platform/main_window.h"
#include "tests/platform/image_fixture.h"

namespace {

int ChannelError(const uint8_t* palette, int index, const uint8_t* bgr) {
  const uint8_t* e = palette + index * 3;
  return std::max({std::abs(e[0] - bgr[2]), std::abs(e[1] - bgr[1]), std::abs(e[2] - bgr[0])});
}

// 32-bit row of the given palette entries' colours with one alpha.
std::vector<uint8_t> RowOf(const uint8_t* palette, const std::vector<int>& entries, uint8_t alpha) {
  std::vector<uint8_t> row;
  for (int e : entries) {
    row.push_back(palette[e * 3 + 2]);
    row.push_back(palette[e * 3 + 1]);
    row.push_back(palette[e * 3]);
    row.push_back(alpha);
  }
  return row;
}

}  // namespace

TEST(ImageQuantize, FourColoursComeBackClose) {
  const uint8_t colours[4][3] = {{0, 0, 0xFF}, {0, 0xFF, 0}, {0xFF, 0, 0}, {0x80, 0x80, 0x80}};  // B, G, R
  Image img(64, 64, IMG_RGB888);
  for (int i = 0; i < img.pixelCount; ++i) std::memcpy(img.pixels + i * 3, colours[(i / 7) % 4], 3);
  auto original = std::unique_ptr<Image>(img.Clone());
  img.QuantizeTo8();
  ASSERT_TRUE(img.IsOk());
  EXPECT_EQ(img.format, IMG_PAL8);
  EXPECT_EQ(img.bytesPerPixel, 1);
  EXPECT_EQ(img.pitch, 64);
  ASSERT_NE(img.palette, nullptr);
  for (int i = 0; i < img.pixelCount; ++i)
    ASSERT_LE(ChannelError(img.palette, img.pixels[i], original->pixels + i * 3), 8) << i;
}

// Under 1000 pixels the per-cycle learning step would be 0; and a sampling
// step longer than the picture must stay inside it.
TEST(ImageQuantize, SmallImagesQuantise) {
  for (int side : {1, 3, 10, 31}) {
    SCOPED_TRACE(side);
    Image img(side, side, IMG_ARGB8888);
    for (int i = 0; i < img.pixelCount * 4; ++i) img.pixels[i] = static_cast<uint8_t>(i * 37);
    img.ConvertTo(IMG_PAL8);
    ASSERT_TRUE(img.IsOk());
    EXPECT_EQ(img.format, IMG_PAL8);
    EXPECT_EQ(img.pixelCount, side * side);
    ASSERT_NE(img.palette, nullptr);
  }
}

TEST(ImageRemap, EverySharedColourMapsToItself) {
  const uint8_t* shared = GetSharedPalette();
  std::vector<int> all(256);
  for (int i = 0; i < 256; ++i) all[i] = i;
  const std::vector<uint8_t> row = RowOf(shared, all, 0xFF);
  uint8_t out[256];
  RemapToPalette(256, 1, row.data(), out, shared, 2, 0);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(0, std::memcmp(shared + out[i] * 3, shared + i * 3, 3)) << i;
}

// The largest code sorts to position 255: the search window must reach it.
TEST(ImageRemap, WindowReachesTheLastPosition) {
  uint8_t palette[kPaletteBytes] = {};
  std::memset(palette + 7 * 3, 0xFF, 3);  // entry 7 white, the rest black
  for (uint8_t grey : {0xFF, 0xF0}) {
    const std::vector<uint8_t> px = {grey, grey, grey, 0xFF};
    uint8_t out = 0;
    RemapToPalette(1, 1, px.data(), &out, palette, 2, 0);
    EXPECT_EQ(out, 7) << int(grey);
  }
  const std::vector<uint8_t> dark = {0x10, 0x10, 0x10, 0xFF};
  uint8_t out = 7;
  RemapToPalette(1, 1, dark.data(), &out, palette, 2, 0);
  EXPECT_NE(out, 7);
  RemapToPalette(1, 1, dark.data(), &out, palette, 0, 0);  // radius 0: the search position itself
  EXPECT_NE(out, 7);
}

// (random & 255) > alpha marks the pixel transparent: opaque pixels never,
// alpha-0 pixels unless the random byte is 0.
TEST(ImageRemap, RandomAlphaTest) {
  const int n = 2048;
  uint32_t state = 12345;
  std::vector<int> expectedKeyed;
  for (int i = 0; i < n; ++i) {
    state = state * 214013u + 2531011u;
    expectedKeyed.push_back(((state >> 16) & 0x7FFF & 255) > 0);
  }
  std::vector<uint8_t> clear(n * 4, 0), opaque(n * 4, 0);
  for (int i = 0; i < n; ++i) opaque[i * 4 + 3] = 0xFF;
  std::vector<uint8_t> out(n);
  const uint8_t* shared = GetSharedPalette();

  SetQuantizerSeed(12345);
  RemapToPalette(n, 1, clear.data(), out.data(), shared, 2, 0);
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(out[i] == 255, expectedKeyed[i] == 1) << i;
    kept += out[i] != 255;
  }
  EXPECT_GT(kept, 0);

  RemapToPalette(n, 1, opaque.data(), out.data(), shared, 2, 0);
  for (int i = 0; i < n; ++i) ASSERT_EQ(out[i], 0) << i;  // black is entry 0
}

// Grey 8 lies between entries 0 (black) and 1 (10 10 10): without dithering
// every pixel takes black; with it, the carried error alternates the two.
TEST(ImageRemap, DitherCarriesTheErrorAlongTheRow) {
  const uint8_t* shared = GetSharedPalette();
  const std::vector<uint8_t> greys(6 * 4, 8);
  std::vector<uint8_t> px = greys;
  for (int i = 0; i < 6; ++i) px[i * 4 + 3] = 0xFF;
  uint8_t out[6];
  RemapToPalette(3, 2, px.data(), out, shared, 2, 0);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), std::vector<uint8_t>(6, 0));
  RemapToPalette(3, 2, px.data(), out, shared, 2, 1);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{0, 1, 0, 0, 1, 0}));  // rows restart
}

TEST(ImageRemap, ApplyPaletteCoversEveryMipLevel) {
  const uint8_t* shared = GetSharedPalette();
  Image img(2, 2, IMG_ARGB8888);
  const std::vector<uint8_t> five = RowOf(shared, {5, 24, 30, 249, 1}, 0xFF);
  delete[] img.pixels;
  img.pixels = new uint8_t[five.size()];
  std::memcpy(img.pixels, five.data(), five.size());
  img.pixelCount = 5;  // 2 x 2 and the 1 x 1 level
  ImageApplyPalette(&img, shared, 0);
  ASSERT_TRUE(img.IsOk());
  EXPECT_EQ(img.format, IMG_PAL8_KEYED);
  EXPECT_EQ(img.bytesPerPixel, 1);
  EXPECT_EQ(img.pitch, 2);
  ASSERT_NE(img.palette, nullptr);
  EXPECT_NE(img.palette, shared);
  const int expected[5] = {5, 24, 30, 249, 1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(0, std::memcmp(shared + img.pixels[i] * 3, shared + expected[i] * 3, 3)) << i;

  ImageApplyPalette(nullptr, shared, 0);
  auto untouched = MakeImage(IMG_RGB888, 1, 1, {1, 2, 3});
  ImageApplyPalette(untouched.get(), nullptr, 0);
  EXPECT_EQ(untouched->format, IMG_RGB888);
}
