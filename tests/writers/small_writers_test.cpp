/*
 * Compares the output of the small file writers with byte layouts worked out by hand. A test first
 * asserts the total size, spelled out as the sum of the file's parts, and then reads single fields
 * at fixed offsets. That order matters because the U32 and F32 helpers do no bounds checks.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tools/writers/level_files_writer.h"
#include "tools/writers/tga_writer.h"
#include "tools/writers/wav_writer.h"

using writers::Bytes;

namespace {
// Reads a little-endian value: the bytes 22 56 00 00 (hex) give 0x5622, which is 22050. The top
// byte is made unsigned before the shift, since a value of 0x80 or more would not fit a signed
// int.
std::uint32_t U32(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
float F32(const Bytes& b, std::size_t at) {
  std::uint32_t v = U32(b, at);
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}
}  // namespace

TEST(WavWriter, CanonicalHeader) {
  Bytes b = writers::EncodeWav({1, -2, 3, -4}, 2, 22050);
  ASSERT_EQ(b.size(), 44u + 8u);
  EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
  // The RIFF size leaves out the first 8 bytes of the file: 52 - 8 = 44.
  EXPECT_EQ(U32(b, 4), 36u + 8u);
  EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(U32(b, 16), 16u);
  EXPECT_EQ(U32(b, 24), 22050u);
  // Bytes per second: two channels of two bytes make 4 bytes per sample frame.
  EXPECT_EQ(U32(b, 28), 22050u * 4);
  EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
  EXPECT_EQ(U32(b, 40), 8u);
  EXPECT_EQ(b[46], 0xFE);  // -2 little-endian
}

TEST(TgaWriter, RawAndRunLengthRowsDecodeToTheSamePixels) {
  // 3 x 2: a run of two equal pixels and a literal in each row.
  std::vector<unsigned char> px = {1, 2, 3, 4, 1, 2, 3, 4, 9, 9, 9, 9,
                                   5, 6, 7, 8, 0, 0, 0, 0, 5, 6, 7, 8};
  Bytes raw = writers::EncodeTga(3, 2, px);
  ASSERT_EQ(raw.size(), 18u + 24u);
  EXPECT_EQ(raw[2], 2);
  EXPECT_EQ(raw[16], 32);
  EXPECT_EQ(raw[17], 0x28);
  EXPECT_EQ(std::memcmp(raw.data() + 18, px.data(), 24), 0);
  Bytes rle = writers::EncodeTga(3, 2, px, {32, true, true});
  EXPECT_EQ(rle[2], 10);
  // Decode the packets back.
  std::vector<unsigned char> back;
  for (std::size_t i = 18; i < rle.size();) {
    // The low seven bits hold the pixel count less one, and the top bit marks a run: 0x81 repeats
    // one pixel twice, 0x00 is followed by a single literal pixel.
    unsigned h = rle[i++];
    unsigned n = (h & 0x7F) + 1;
    if (h & 0x80) {
      for (unsigned k = 0; k < n; ++k) back.insert(back.end(), &rle[i], &rle[i] + 4);
      i += 4;
    } else {
      back.insert(back.end(), &rle[i], &rle[i] + 4 * n);
      i += 4 * n;
    }
  }
  EXPECT_EQ(back, px);
  Bytes bottomUp = writers::EncodeTga(3, 2, px, {24, false, false});
  EXPECT_EQ(bottomUp[17], 0);
  EXPECT_EQ(bottomUp[18], 5);  // the bottom row comes first
}

TEST(LevelFiles, LayoutsOfSettingsPathsIndexAndPvf) {
  writers::LevelSettings s;
  s.teamSpawns[0] = {1, 2, 3};
  s.flagBases[1] = {7, 8, 9};
  Bytes ldf = writers::EncodeLevelSettings(s);
  ASSERT_EQ(ldf.size(), writers::kLevelSettingsSize);
  EXPECT_EQ(F32(ldf, 4), 2.0f);
  EXPECT_EQ(F32(ldf, 204), 7.0f);
  EXPECT_EQ(U32(ldf, 228), 0xFFFFFFFFu);

  writers::WaypointPathData path;
  path.points = {{1, 0, 0}, {2, 0, 0}};
  path.flags[0] = 5;
  Bytes wp = writers::EncodeWaypoints({path});
  // Magic, path count, point count, two points of 12 bytes, then one flag byte per point. The
  // points start at 15, so the second is at 27 and the flags are at 39.
  ASSERT_EQ(wp.size(), 7u + 4u + 4u + 24u + 2u);
  EXPECT_EQ(std::memcmp(wp.data(), "WPFV10\0", 7), 0);
  EXPECT_EQ(U32(wp, 7), 1u);
  EXPECT_EQ(U32(wp, 11), 2u);
  EXPECT_EQ(F32(wp, 27), 2.0f);
  EXPECT_EQ(wp[39], 5);

  Bytes idx = writers::EncodeResourceIndex({{"bunker/", "bunker/", "", ""}}, {{"models/male1/", "M"}});
  // The level record is four 64-byte fields, so the model header starts at 12 + 256 = 268 and the
  // end marker at 268 + 12 + 128 = 408.
  ASSERT_EQ(idx.size(), 12u + 256u + 12u + 128u + 12u);
  EXPECT_STREQ(reinterpret_cast<const char*>(idx.data()), "LEVELHEADER");
  EXPECT_STREQ(reinterpret_cast<const char*>(idx.data() + 12 + 64), "bunker/");
  EXPECT_STREQ(reinterpret_cast<const char*>(idx.data() + 268), "MODELHEADER");
  EXPECT_STREQ(reinterpret_cast<const char*>(idx.data() + 408), "RESOURCEEOF");

  Bytes pvf = writers::EncodePvf({{{1, 2, 3}}, {{4, 5, 6}}});
  // Magic and two counts take 14 bytes, a frame with its index and one point 16, so the second
  // frame starts at 30.
  ASSERT_EQ(pvf.size(), 6u + 8u + 2u * (4u + 12u));
  EXPECT_EQ(std::memcmp(pvf.data(), "ADPVF\0", 6), 0);
  EXPECT_EQ(U32(pvf, 6), 1u);
  EXPECT_EQ(U32(pvf, 10), 2u);
  EXPECT_EQ(U32(pvf, 30), 1u);  // second frame's index
  EXPECT_EQ(F32(pvf, 34), 4.0f);
}

#include "tools/writers/bmp_writer.h"
#include "tools/writers/jpeg_writer.h"

TEST(PictureWriters, BmpLayoutAndJpegMarkers) {
  std::vector<unsigned char> bgr = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 2 x 2
  Bytes bmp = writers::EncodeBmp(2, 2, bgr);
  // A row of two pixels has 6 bytes and is padded to 8.
  ASSERT_EQ(bmp.size(), 54u + 2u * 8u);
  EXPECT_EQ(U32(bmp, 2), bmp.size());
  EXPECT_EQ(bmp[54], 7);  // bottom row first
  EXPECT_EQ(bmp[60], 0);  // row padding to 4 bytes
  std::vector<unsigned char> rgb(16 * 8 * 3, 200);
  Bytes jpg = writers::EncodeJpeg(16, 8, rgb, false);
  ASSERT_GT(jpg.size(), 100u);
  EXPECT_EQ(jpg[0], 0xFF);
  EXPECT_EQ(jpg[1], 0xD8);
  EXPECT_EQ(jpg[jpg.size() - 1], 0xD9);
  EXPECT_TRUE(writers::EncodeJpeg(16, 8, {}, false).empty());
}
