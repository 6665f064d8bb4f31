/*
 * Pins down how Texture turns images into square power-of-two pixel blocks, with or without a mip
 * chain, and how it uploads them. Blank and FromImage hand over raw pointers, which the tests wrap
 * in a unique_ptr at once. The levels lie one after another in pixels, level 0 first, so a check
 * finds a level by adding up the texels before it and multiplying by the bytes per pixel.
 * pixelCount covers the texels of the whole chain and is not a byte count.
 */
#include "engine/texture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "tests/support/recording_device.h"

namespace {

std::unique_ptr<Texture> Blank(int w, int h, int format, std::uint32_t flags) {
  return std::unique_ptr<Texture>(Texture::Blank("blank", w, h, format, flags));
}

// The larger side is rounded down to a power of two and capped at 256, and both sides take the
// result: 100 x 30 gives 64 and 1 x 200 gives 128. sizeLevel is the base-2 logarithm of that side.
TEST(TextureTest, SquaresToAPowerOfTwoOfAtMost256) {
  struct Case {
    int w, h, side, level;
  } cases[] = {
      {300, 100, 256, 8}, {100, 30, 64, 6}, {512, 64, 256, 8}, {256, 256, 256, 8},
      {3, 5, 4, 2},       {1, 1, 1, 0},     {1, 200, 128, 7},
  };
  for (const Case& c : cases) {
    auto t = Blank(c.w, c.h, IMG_ARGB8888, 0);
    EXPECT_EQ(t->width, c.side) << c.w << " x " << c.h;
    EXPECT_EQ(t->height, c.side);
    EXPECT_EQ(t->sizeLevel, c.level);
    EXPECT_EQ(t->pixelCount, c.side * c.side);
    EXPECT_TRUE(t->IsOk());
  }
}

// An image of no size leaves pixels null even when a mip chain is asked for.
TEST(TextureTest, AnEmptyImageGetsSizeLevelZero) {
  auto t = Blank(0, 0, IMG_ARGB8888, kTexMipChain);
  EXPECT_EQ(t->sizeLevel, 0);
  EXPECT_EQ(t->pixels, nullptr);
}

TEST(TextureTest, MipChainHoldsEveryLevel) {
  // A chain from level n down holds 4^n + ... + 4 + 1 texels; level 2 gives 16 + 4 + 1 = 21.
  const int totals[] = {1, 5, 21, 85, 341, 1365, 5461, 21845, 87381};
  for (int level = 0; level <= 8; ++level) EXPECT_EQ(MipChainTexels(level), totals[level]);
  for (int side : {1, 4, 256}) {
    auto t = Blank(side, side, IMG_RGB565, kTexMipChain);
    // Finds the base-2 logarithm of side: 4 takes two steps, so totals[2], 21, is expected.
    int level = 0;
    while ((1 << level) < side) ++level;
    EXPECT_EQ(t->pixelCount, totals[level]) << side;
    EXPECT_EQ(t->format, IMG_RGB565);
    EXPECT_EQ(t->width, side);
  }
}

// Every level is a box average of level 0, each byte on its own, truncated.
TEST(TextureTest, MipLevelsAverageLevelZeroNotTheLevelAbove) {
  Image image(4, 4, IMG_ARGB8888);
  std::memset(image.pixels, 0, 4 * 4 * 4);
  // Blue channel: 2x2 blocks summing 3, 3, 3 and 7. Averaged level by level
  // the top level would be 0; averaged from level 0 it is 16 / 16 = 1.
  const int blue[4][4] = {{3, 0, 3, 0}, {0, 0, 0, 0}, {3, 0, 7, 0}, {0, 0, 0, 0}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      std::uint8_t* p = image.pixels + (y * 4 + x) * 4;
      p[0] = std::uint8_t(blue[y][x]);
      p[2] = std::uint8_t(40 * x);  // red ramps along x
      p[3] = 255;
    }
  std::unique_ptr<Texture> t(Texture::FromImage(&image, "ramp", 0, kTexMipChain));
  ASSERT_EQ(t->pixelCount, 21);
  ASSERT_EQ(t->format, IMG_ARGB8888);
  // Level 0 fills 16 texels of four bytes, so level 1 starts at texel 16 and, after its own four
  // texels, level 2 at texel 20.
  const std::uint8_t* level1 = t->pixels + 16 * 4;
  const std::uint8_t* level2 = t->pixels + 20 * 4;
  EXPECT_EQ(level1[0 * 4 + 0], 0);   // 3 / 4
  EXPECT_EQ(level1[3 * 4 + 0], 1);   // 7 / 4
  EXPECT_EQ(level1[1 * 4 + 2], 100); // (80 + 120) * 2 / 4
  EXPECT_EQ(level1[0 * 4 + 3], 255);
  EXPECT_EQ(level2[0], 1);
  // Each row of red holds 0, 40, 80 and 120, which averages to 240 / 4 = 60.
  EXPECT_EQ(level2[2], 60);
}

TEST(TextureTest, MipChainGoesBackToTheTexturesFormat) {
  Image image(2, 2, IMG_RGB888);
  std::memset(image.pixels, 0xF8, 12);
  std::unique_ptr<Texture> t(Texture::FromImage(&image, "grey", 0, kTexMipChain));
  EXPECT_EQ(t->format, IMG_RGB888);
  EXPECT_EQ(t->bytesPerPixel, 3);
  ASSERT_EQ(t->pixelCount, 5);
  // The 1 x 1 level is texel 4 and so takes bytes 12 to 14, right after the 2 x 2 level.
  EXPECT_EQ(t->pixels[12], 0xF8);
  EXPECT_EQ(t->pixels[14], 0xF8);
}

TEST(TextureTest, IndexedMipLevelsTakeTheNearestPaletteColour) {
  Image image(2, 2, IMG_PAL8);
  std::memset(image.palette, 0, kPaletteBytes);
  auto setEntry = [&](int i, int v) { std::memset(image.palette + i * 3, v, 3); };
  setEntry(1, 255);
  setEntry(2, 126);
  setEntry(3, 127);  // the exact average of black and white, truncated
  setEntry(4, 127);  // equal to entry 3: the first one wins
  // Two black and two white texels average 510 / 4 = 127 when truncated. Entry 2, at 126, is a
  // near miss that must lose to the exact entry 3.
  const std::uint8_t indices[4] = {0, 1, 1, 0};
  std::memcpy(image.pixels, indices, 4);
  std::unique_ptr<Texture> t(Texture::FromImage(&image, "pal", 0, kTexMipChain));
  ASSERT_EQ(t->pixelCount, 5);
  EXPECT_EQ(t->format, IMG_PAL8);
  EXPECT_EQ(std::memcmp(t->pixels, indices, 4), 0);
  EXPECT_EQ(t->pixels[4], 3);
}

TEST(TextureTest, ASquareTextureWithoutMipFlagIsKeptAsItIs) {
  Image image(256, 256, IMG_RGB888);
  // Stepping by 7 gives neighbouring bytes different values, so a copy that is off by one byte or
  // has its channels swapped fails the comparison.
  for (int i = 0; i < 256 * 256 * 3; ++i) image.pixels[i] = std::uint8_t(i * 7);
  std::unique_ptr<Texture> t(Texture::FromImage(&image, "square", 0, 0));
  EXPECT_EQ(t->format, IMG_RGB888);
  EXPECT_EQ(t->sizeLevel, 8);
  EXPECT_EQ(t->pixelCount, 256 * 256);
  // Equal bytes at another address show that the texture holds its own copy.
  EXPECT_NE(t->pixels, image.pixels);
  EXPECT_EQ(std::memcmp(t->pixels, image.pixels, 256 * 256 * 3), 0);
  EXPECT_STREQ(t->name.CStr(), "square");
}

TEST(TextureTest, FromImageCopiesThePaletteAndConvertsWhenAsked) {
  Image indexed(4, 4, IMG_PAL8);
  std::memset(indexed.pixels, 1, 16);
  for (int i = 0; i < kPaletteBytes; ++i) indexed.palette[i] = std::uint8_t(i);
  // Format 0 keeps the format of the image, while naming one converts to it, as the RGB565 case
  // below does.
  std::unique_ptr<Texture> kept(Texture::FromImage(&indexed, "p", 0, 1));
  ASSERT_NE(kept->palette, nullptr);
  EXPECT_NE(kept->palette, indexed.palette);
  EXPECT_EQ(std::memcmp(kept->palette, indexed.palette, kPaletteBytes), 0);
  EXPECT_EQ(kept->flags, 1u);

  Image rgb(8, 8, IMG_RGB888);
  std::memset(rgb.pixels, 0xFF, 8 * 8 * 3);
  std::unique_ptr<Texture> t(Texture::FromImage(&rgb, "c", IMG_RGB565, 0));
  EXPECT_EQ(t->format, IMG_RGB565);
  EXPECT_EQ(t->bytesPerPixel, 2);
  // The two bytes are joined low byte first; white sets all 5 + 6 + 5 bits.
  EXPECT_EQ(t->pixels[0] | t->pixels[1] << 8, 0xFFFF);
}

TEST(TextureTest, FromImageOfNothingIsAnInvalidTexture) {
  std::unique_ptr<Texture> none(Texture::FromImage(nullptr, "none", 0, 0));
  EXPECT_TRUE(none->Failed());
  EXPECT_EQ(none->valid, 0);
  // An image that cannot be loaded only records an error, and FromImage has to carry that code
  // over to the texture.
  Image failed("no/such/file.tga");
  std::unique_ptr<Texture> t(Texture::FromImage(&failed, "bad", 0, 0));
  EXPECT_EQ(t->error, failed.error);
}

TEST(TextureDeathTest, AFileThatCannotBeLoadedEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Unlike FromImage, FromFile does not hand back an invalid texture: it prints the message and
  // exits with code 1.
  EXPECT_EXIT(
      {
        std::freopen("/dev/stderr", "w", stdout);  // death tests read stderr
        Texture::FromFile("data/missing.tga", 0, 0);
      },
      testing::ExitedWithCode(1), "^VORN: File \"data/missing.tga\" not found.\n$");
}

TEST(TextureTest, UploadConvertsCreatesAndAsksWhetherReady) {
  RecordingDevice device;
  auto t = Blank(8, 8, IMG_RGB888, 0);
  // The texture starts as RGB888, so Upload has to convert it to the format the device prefers.
  device.textures.preferredFormat = IMG_ARGB8888;
  EXPECT_EQ(t->Upload(&device), 1);
  EXPECT_EQ(t->format, IMG_ARGB8888);
  EXPECT_EQ(device.textures.creates, 1);
  EXPECT_EQ(device.textures.readyChecks, 1);
  EXPECT_TRUE(device.textures.IsOnDevice(t.get()));

  // With the create failing, Upload has to return 0 and stop there; a null device gives the same
  // 0.
  device.textures.createResult = 0;
  auto other = Blank(8, 8, IMG_RGB565, 0);
  EXPECT_EQ(other->Upload(&device), 0);
  EXPECT_EQ(device.textures.readyChecks, 1);  // not asked after a failed create
  EXPECT_EQ(other->Upload(nullptr), 0);
}

}  // namespace
