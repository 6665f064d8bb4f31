/*
 * Checks Image::ConvertTo by comparing exact output bytes between pixel formats. A table test
 * fills small images with one repeated pixel and checks the bookkeeping fields as well as the
 * bytes, while the other tests cover palettes, buffers longer than width times height, images that
 * must stay untouched, dithering and the shared palette. MakeImage builds the inputs, and PixelAt
 * or PixelBytes read the results back. The dither mode is global state, so a test that changes it
 * does so through a scoped guard; the undithered 4444 row in the table depends on that mode being
 * off.
 */
#include <gtest/gtest.h>

#include "platform/image.h"
#include "platform/main_window.h"
#include "tests/platform/image_fixture.h"

namespace {

// One table row: a pixel in the source format and the bytes it must become. Both byte lists are in
// memory order, so 16-bit values have their low byte first and 24-bit and 32-bit pixels run B, G,
// R and then alpha.
struct ConvertCase {
  const char* what;
  int from;
  std::vector<uint8_t> pixel;
  int to;
  std::vector<uint8_t> expected;
};

// Restores the dither mode a test changed.
struct DitherMode {
  // The member initializer runs before the constructor body, so this reads the old mode before
  // SetDitherMode replaces it.
  int saved = GetDitherMode();
  explicit DitherMode(int mode) { SetDitherMode(mode); }
  ~DitherMode() { SetDitherMode(saved); }
};

}  // namespace

TEST(ImageConvert, OnePixelTable) {
  // Narrowing keeps the top bits: B, G, R = FF, 80, 40 gives 332 fields 3, 4, 2, and 2 << 5 | 4 <<
  // 2 | 3 = 0x53. Widening from 4444 fills the low nibble from the field below: 0x8F3C gives green
  // 3C and red F3, while blue has nothing below it and becomes C0. Alpha turns into one bit at
  // 0x80, so 0x7F is clear and 0x80 is set. Grey truncates: 0.587 * 255 = 149.7 becomes 149.
  const ConvertCase cases[] = {
      {"24 white to 16", IMG_RGB888, {0xFF, 0xFF, 0xFF}, IMG_RGB565, {0xFF, 0xFF}},
      {"16 white to 24 clears low bits", IMG_RGB565, {0xFF, 0xFF}, IMG_RGB888, {0xF8, 0xFC, 0xF8}},
      {"16 to 32", IMG_RGB565, {0x41, 0x8C}, IMG_ARGB8888, {0x08, 0x88, 0x88, 0xFF}},
      {"14 white widens with next-field bits", IMG_XRGB1555, {0xFF, 0xFF}, IMG_ARGB8888, {0xF8, 0xFF, 0xFF, 0xFF}},
      {"16 to 17 through 32 is opaque", IMG_RGB565, {0x00, 0x00}, IMG_ARGB4444, {0x00, 0xF0}},
      {"332 to 32", IMG_RGB332, {0xFF}, IMG_ARGB8888, {0xC0, 0xE0, 0xE0, 0xFF}},
      {"4444 to 32", IMG_ARGB4444, {0x3C, 0x8F}, IMG_ARGB8888, {0xC0, 0x3C, 0xF3, 0x8F}},
      {"grey to 32", IMG_GRAY8, {0x80}, IMG_ARGB8888, {0x80, 0x80, 0x80, 0xFF}},
      {"grey to 16 through 32", IMG_GRAY8, {0xFF}, IMG_RGB565, {0xFF, 0xFF}},
      {"32 translucent to 15", IMG_ARGB8888, {0x10, 0x20, 0x30, 0x7F}, IMG_ARGB1555, {0x82, 0x18}},
      {"32 opaque-ish to 15", IMG_ARGB8888, {0x10, 0x20, 0x30, 0x80}, IMG_ARGB1555, {0x82, 0x98}},
      {"32 to 16", IMG_ARGB8888, {0x10, 0x20, 0x30, 0x00}, IMG_RGB565, {0x02, 0x31}},
      {"32 to 24", IMG_ARGB8888, {1, 2, 3, 4}, IMG_RGB888, {1, 2, 3}},
      {"32 red to grey truncates", IMG_ARGB8888, {0, 0, 0xFF, 0xFF}, IMG_GRAY8, {76}},
      {"24 to grey", IMG_RGB888, {0x00, 0xFF, 0x00}, IMG_GRAY8, {149}},
      {"24 to 332", IMG_RGB888, {0xFF, 0x80, 0x40}, IMG_RGB332, {0x53}},
      {"24 to 14", IMG_RGB888, {8, 16, 24}, IMG_XRGB1555, {0x41, 0x8C}},
      {"24 to 15 is opaque", IMG_RGB888, {8, 16, 24}, IMG_ARGB1555, {0x41, 0x8C}},
      {"24 to 32", IMG_RGB888, {1, 2, 3}, IMG_ARGB8888, {1, 2, 3, 0xFF}},
      {"32 to 17 without dithering", IMG_ARGB8888, {0x12, 0x34, 0x56, 0x78}, IMG_ARGB4444, {0x31, 0x75}},
      {"15 to 16 moves red and green up", IMG_ARGB1555, {0xFF, 0xFF}, IMG_RGB565, {0xDF, 0xFF}},
      {"16 to 15 drops green's low bit", IMG_RGB565, {0x20, 0x00}, IMG_ARGB1555, {0x00, 0x80}},
      {"15 transparent to 32", IMG_ARGB1555, {0xFF, 0x7F}, IMG_ARGB8888, {0xF8, 0xF8, 0xF8, 0x00}},
      {"15 to 24", IMG_ARGB1555, {0x41, 0x8C}, IMG_RGB888, {8, 16, 24}},
      {"15 to 14 through 32", IMG_ARGB1555, {0x41, 0x0C}, IMG_XRGB1555, {0x41, 0x8C}},
      {"palette-less 8 reads a grey ramp", IMG_PAL8, {0x40}, IMG_RGB888, {0x40, 0x40, 0x40}},
      {"palette-less 8 to 32", IMG_PAL8, {0x90}, IMG_ARGB8888, {0x90, 0x90, 0x90, 0xFF}},
      {"same format stays", IMG_RGB565, {0x12, 0x34}, IMG_RGB565, {0x12, 0x34}},
      {"unknown target stays", IMG_RGB565, {0x12, 0x34}, 12, {0x12, 0x34}},
  };
  for (const ConvertCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto img = MakeImage(c.from, 3, 2, c.pixel);
    // MakeImage gives a PAL8 image a palette, so it is removed here to reach the grey ramp case.
    // The pointer must be cleared too, or the image would keep the address of freed memory.
    if (c.from == IMG_PAL8) {
      delete[] img->palette;
      img->palette = nullptr;
    }
    img->ConvertTo(c.to);
    EXPECT_TRUE(img->IsOk());
    // BytesPerPixel is 0 for an unknown format such as 12, and the image must then keep its source
    // format, pitch and bytes without reporting an error.
    const int format = BytesPerPixel(c.to) ? c.to : c.from;
    EXPECT_EQ(img->format, format);
    EXPECT_EQ(img->bytesPerPixel, BytesPerPixel(format));
    // Rows are packed with no padding, so three RGB888 pixels give a pitch of 9.
    EXPECT_EQ(img->pitch, 3 * BytesPerPixel(format));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(*img, x, y), c.expected) << x << "," << y;
  }
}

TEST(ImageConvert, PaletteImageUsesItsPaletteAndLosesIt) {
  auto img = MakeImage(IMG_PAL8, 2, 1, {0, 1});
  // Palette entries are stored R, G, B, the reverse of the pixel order. Entry 0 is therefore
  // expected as 38 24 10 in the 32-bit result.
  const uint8_t pal[6] = {0x10, 0x24, 0x38, 0xF8, 0xFC, 0xF8};
  std::memcpy(img->palette, pal, 6);
  // The clone has to be taken before the first conversion, which drops the palette that the second
  // conversion also needs.
  auto copy = std::unique_ptr<Image>(img->Clone());

  img->ConvertTo(IMG_ARGB8888);
  EXPECT_EQ(img->palette, nullptr);
  EXPECT_EQ(PixelBytes(*img), (std::vector<uint8_t>{0x38, 0x24, 0x10, 0xFF, 0xF8, 0xFC, 0xF8, 0xFF}));

  copy->ConvertTo(IMG_RGB565);
  EXPECT_EQ(copy->palette, nullptr);
  // Entry 0 in 565 is 2 << 11 | 9 << 5 | 7 = 0x1127, stored as 27 11.
  EXPECT_EQ(PixelBytes(*copy), (std::vector<uint8_t>{0x27, 0x11, 0xFF, 0xFF}));
}

// A texture keeps its mip levels after the first level in the same buffer:
// conversions cover the whole pixel count.
TEST(ImageConvert, CoversEveryPixelOfTheBuffer) {
  Image img(2, 2, IMG_RGB888);
  // The replacement comes from new[] because the image's own buffer is released with delete[] and
  // this one takes its place.
  uint8_t* five = new uint8_t[15];
  for (int i = 0; i < 15; ++i) five[i] = static_cast<uint8_t>(i);
  delete[] img.pixels;
  img.pixels = five;
  // Width and height still say 2 x 2; only pixelCount tells the conversion that a fifth pixel
  // exists.
  img.pixelCount = 5;
  img.ConvertTo(IMG_ARGB8888);
  ASSERT_EQ(img.format, IMG_ARGB8888);
  EXPECT_EQ(PixelAt(img, 0, 2), (std::vector<uint8_t>{12, 13, 14, 0xFF}));  // the fifth pixel
}

// An image with an error keeps both its format and its error code, so the first failure stays
// visible. A default image has no pixels, and converting it is not an error.
TEST(ImageConvert, UnusableImagesAreLeftAlone) {
  auto failed = MakeImage(IMG_RGB888, 1, 1, {1, 2, 3});
  failed->error = IMAGE_LOAD_FAILED;
  failed->ConvertTo(IMG_ARGB8888);
  EXPECT_EQ(failed->format, IMG_RGB888);
  EXPECT_EQ(failed->error, IMAGE_LOAD_FAILED);

  auto invalid = MakeImage(IMG_RGB888, 1, 1, {1, 2, 3});
  invalid->valid = 0;
  invalid->ConvertTo(IMG_RGB565);
  EXPECT_EQ(invalid->format, IMG_RGB888);

  Image empty;
  empty.ConvertTo(IMG_ARGB8888);
  EXPECT_TRUE(empty.IsOk());
  EXPECT_EQ(empty.pixels, nullptr);
}

// With dithering the dropped low nibble (less 7) is carried to the next
// pixel; the carries restart after the first pixel of a row.
TEST(ImageConvert, DitheredTo4444CarriesTheError) {
  // The guard must outlive ConvertTo, which depends on the mode at the time of the call.
  DitherMode on(1);
  auto img = MakeImage(IMG_ARGB8888, 4, 1, {0x1F, 0x1F, 0x1F, 0xFF});
  img->ConvertTo(IMG_ARGB4444);
  ASSERT_EQ(img->format, IMG_ARGB4444);
  // The colour nibbles go from 1 to 2 at the third pixel, once a carry has arrived, while alpha
  // stays F throughout.
  EXPECT_EQ(PixelBytes(*img), (std::vector<uint8_t>{0x11, 0xF1, 0x11, 0xF1, 0x22, 0xF2, 0x22, 0xF2}));
}

TEST(ImageConvert, KeyedFormatUsesTheSharedPalette) {
  const uint8_t* shared = GetSharedPalette();
  // An assertion rather than an expectation, because the loop below reads through this pointer.
  ASSERT_NE(shared, nullptr);
  // Pixels in the colours of shared entries 0, 30 and 249, as B, G, R.
  const int entries[3] = {0, 30, 249};
  std::vector<uint8_t> bytes;
  for (int e : entries)
    for (int c = 2; c >= 0; --c) bytes.push_back(shared[e * 3 + c]);
  auto img = MakeImage(IMG_RGB888, 3, 1, bytes);
  img->ConvertTo(IMG_PAL8_KEYED);
  ASSERT_EQ(img->format, IMG_PAL8_KEYED);
  ASSERT_NE(img->palette, nullptr);
  // The image must hold its own copy of the palette: equal bytes at a different address.
  EXPECT_NE(img->palette, shared);
  EXPECT_EQ(0, std::memcmp(img->palette, shared, kPaletteBytes));
  EXPECT_EQ(PixelBytes(*img), (std::vector<uint8_t>{0, 30, 249}));
}
