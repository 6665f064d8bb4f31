#include <gtest/gtest.h>

#include "host/surface.h"

namespace {

using host::PackRgb;
using host::Surface;

// A surface whose pixel (x, y) has red x, green y, blue 7.
Surface Numbered(int w, int h) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.SetPixel(x, y, PackRgb(std::uint8_t(x), std::uint8_t(y), 7));
  return s;
}

TEST(Surface, PixelsAreBgrRowsAndOutsideIsInvalid) {
  Surface s(3, 2);
  EXPECT_EQ(s.Pitch(), 9);
  ASSERT_TRUE(s.SetPixel(2, 1, PackRgb(10, 20, 30)));
  const std::uint8_t* p = s.Row(1) + 6;
  EXPECT_EQ(p[0], 30);  // blue first
  EXPECT_EQ(p[1], 20);
  EXPECT_EQ(p[2], 10);
  EXPECT_EQ(s.GetPixel(2, 1), PackRgb(10, 20, 30));
  for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) {
    EXPECT_EQ(s.GetPixel(x, y), host::kInvalidColour);
    EXPECT_FALSE(s.SetPixel(x, y, 0));
  }
  EXPECT_EQ(Surface(-4, 2).Width(), 0);
}

TEST(Surface, FillAndResizeAreClipped) {
  Surface s(4, 3);
  s.Fill(-5, 2, 99, 99, 1, 2, 3);
  EXPECT_EQ(s.GetPixel(0, 2), PackRgb(1, 2, 3));
  EXPECT_EQ(s.GetPixel(3, 2), PackRgb(1, 2, 3));
  EXPECT_EQ(s.GetPixel(0, 1), 0u);
  s.Resize(2, 5);
  EXPECT_EQ(s.GetPixel(1, 2), PackRgb(1, 2, 3));  // kept
  EXPECT_EQ(s.GetPixel(1, 4), 0u);                // new area black
}

TEST(Surface, RasterOperationsByTheirCodes) {
  const struct {
    std::uint32_t rop;
    std::uint8_t dest, source, result;
  } cases[] = {
      {host::kRopSourceCopy, 0xF0, 0x3C, 0x3C},
      {host::kRopSourcePaint, 0xF0, 0x0C, 0xFC},
      {host::kRopDestInvert, 0xF0, 0x0C, 0x0F},
      {host::kRopNotSourceErase, 0xF0, 0x0C, 0x03},
  };
  for (const auto& c : cases) {
    Surface dest(2, 1), source(2, 1);
    dest.Fill(0, 0, 2, 1, c.dest, c.dest, c.dest);
    source.Fill(0, 0, 2, 1, c.source, c.source, c.source);
    ASSERT_TRUE(host::Blit(dest, 1, 0, 1, 1, &source, 0, 0, c.rop)) << std::hex << c.rop;
    EXPECT_EQ(dest.Row(0)[3], c.result) << std::hex << c.rop;
    EXPECT_EQ(dest.Row(0)[0], c.dest) << "outside the block";
  }
  Surface dest(1, 1);
  EXPECT_FALSE(host::Blit(dest, 0, 0, 1, 1, nullptr, 0, 0, host::kRopSourceCopy));
  EXPECT_FALSE(host::Blit(dest, 0, 0, 1, 1, &dest, 0, 0, 0x12345678));
  EXPECT_TRUE(host::Blit(dest, 0, 0, 1, 1, nullptr, 0, 0, host::kRopDestInvert));
}

TEST(Surface, BlitsAreClippedToBothSurfaces) {
  const Surface source = Numbered(4, 4);
  Surface dest(5, 5);
  // Starts left of and above the destination and runs past the source.
  host::Blit(dest, -1, -2, 9, 9, &source, 0, 0, host::kRopSourceCopy);
  EXPECT_EQ(dest.GetPixel(0, 0), PackRgb(1, 2, 7));
  EXPECT_EQ(dest.GetPixel(2, 1), PackRgb(3, 3, 7));
  EXPECT_EQ(dest.GetPixel(3, 0), 0u);  // past the source's right edge
  EXPECT_EQ(dest.GetPixel(0, 2), 0u);  // past its bottom edge
  // A source origin outside the source moves the block instead of reading out.
  Surface other(3, 3);
  host::Blit(other, 0, 0, 3, 3, &source, -1, 3, host::kRopSourceCopy);
  EXPECT_EQ(other.GetPixel(0, 0), 0u);
  EXPECT_EQ(other.GetPixel(1, 0), PackRgb(0, 3, 7));
  EXPECT_EQ(other.GetPixel(1, 1), 0u);
  // Overlapping copy within one surface reads the old pixels.
  Surface self = Numbered(4, 1);
  host::Blit(self, 1, 0, 3, 1, &self, 0, 0, host::kRopSourceCopy);
  EXPECT_EQ(self.GetPixel(3, 0), PackRgb(2, 0, 7));
}

}  // namespace
