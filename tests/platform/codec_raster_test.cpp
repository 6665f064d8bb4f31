// Unit tests of the raster decoders and encoders over bytes made here.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/codecs/bmp.h"
#include "platform/codecs/byte_writer.h"
#include "platform/codecs/cel.h"
#include "platform/codecs/gif.h"
#include "platform/codecs/ilbm.h"
#include "platform/codecs/pcx.h"
#include "platform/codecs/ppm.h"
#include "platform/codecs/sun_raster.h"
#include "platform/codecs/tga.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies by the string's length, so a zero byte inside a std::string is kept, while a plain
// literal passed here ends at its first zero.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Returns a copy of the whole pixel buffer. Comparing it as a vector checks the byte count as well
// as the values. The image must hold pixels, so callers first assert that the decode succeeded.
std::vector<uint8_t> PixelsOf(const DecodedImage& image) {
  return std::vector<uint8_t>(image.pixels.get(), image.pixels.get() + image.PixelBytes());
}

// --- BMP -------------------------------------------------------------------

TEST(Bmp, TwentyFourBitRowsArePaddedToFourBytes) {
  // Two rows of three B, G, R pixels: 1 to 9 is the top row and 10 to 18 the bottom one.
  const uint8_t pixels[3 * 2 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  Bytes file;
  ASSERT_TRUE(BmpEncode(ImageView{3, 2, 24, pixels, nullptr}, file));
  // A row has 3 * 3 = 9 bytes and is padded to 12, so two rows take 24 bytes after the headers.
  EXPECT_EQ(file.size(), kBmpHeaderBytes + 2 * 12);
  // Bottom-up: the file's first row is the image's last.
  EXPECT_EQ(file[kBmpHeaderBytes], 10);
  // Bytes 0 to 8 of the row are pixels, so byte 9 is the first padding byte and must be zero.
  EXPECT_EQ(file[kBmpHeaderBytes + 9], 0);
  DecodedImage image;
  ASSERT_TRUE(BmpDecode(file.data(), file.size(), image));
  EXPECT_EQ(image.format, 24);
  EXPECT_EQ(PixelsOf(image), Bytes(pixels, pixels + sizeof pixels));
}

TEST(Bmp, RejectsBadHeadersAndShortData) {
  // At 32 bits a single pixel fills its row of four bytes, so the last byte of the file is pixel
  // data and not padding. The truncation below depends on this.
  const uint8_t pixels[4] = {1, 2, 3, 4};
  Bytes good;
  ASSERT_TRUE(BmpEncode(ImageView{1, 1, 32, pixels, nullptr}, good));
  DecodedImage image;
  ASSERT_TRUE(BmpDecode(good.data(), good.size(), image));
  struct Edit {
    size_t offset;
    uint8_t value;
  };
  // Type, size field, header size, planes, bit count, data offset, width,
  // and the two run-length compressions.
  for (Edit e : {Edit{0, 'X'}, Edit{2, 0x99}, Edit{14, 41}, Edit{26, 2}, Edit{28, 12}, Edit{10, 0xF0}, Edit{21, 0x7F},
                 Edit{30, 1}, Edit{30, 2}}) {
    // Each edit starts from a fresh copy, so one wrong byte alone must cause the refusal. Offset
    // 21, for instance, is the top byte of the width and turns 1 into 0x7F000001.
    Bytes bad = good;
    bad[e.offset] = e.value;
    EXPECT_FALSE(BmpDecode(bad.data(), bad.size(), image)) << "offset " << e.offset;
  }
  Bytes longer = good;
  longer.push_back(0);  // the size field no longer matches the file
  EXPECT_FALSE(BmpDecode(longer.data(), longer.size(), image));
  Bytes truncated(good.begin(), good.end() - 1);
  // The low byte of the size field is set to the shortened length, which fits in one byte. The
  // size then agrees with the file, and the missing pixel byte is left as the reason to refuse.
  truncated[2] = static_cast<uint8_t>(truncated.size());
  EXPECT_FALSE(BmpDecode(truncated.data(), truncated.size(), image));
}

// Builds a bitmap of `bits` per pixel from packed rows as they stand in the file.
Bytes MakeBmp(int32_t w, int32_t h, int bits, const Bytes& rows, int paletteEntries) {
  // The rows are appended as given: the caller packs the pixels, pads each row to four bytes and
  // puts the rows in file order. A negative width or height goes through the cast as its two's
  // complement bit pattern.
  Bytes out;
  ByteWriter o(out);
  // Palette entries take four bytes each in the file, so the pixel data begins after the headers
  // plus that table.
  const uint32_t offset = static_cast<uint32_t>(kBmpHeaderBytes + paletteEntries * 4);
  o.Bytes("BM", 2);
  o.Le32(static_cast<uint32_t>(offset + rows.size()));
  o.Le32(0);
  o.Le32(offset);
  o.Le32(40);
  o.Le32(static_cast<uint32_t>(w));
  o.Le32(static_cast<uint32_t>(h));
  o.Le16(1);
  o.Le16(static_cast<uint16_t>(bits));
  // These six words end the 40-byte info header: compression, image size, two resolutions and two
  // colour counts. Zero compression means plain rows.
  for (int i = 0; i < 6; ++i) o.Le32(0);
  for (int i = 0; i < paletteEntries; ++i) {
    // Entries are stored B, G, R, reserved. Blue rises with the index while red falls, so a
    // decoder that mixed up the two would give a different palette.
    const uint8_t e[4] = {static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i), 0};
    o.Bytes(e, 4);
  }
  o.Bytes(rows.data(), rows.size());
  return out;
}

TEST(Bmp, PackedIndicesAndRowDirections) {
  DecodedImage image;
  // 1 bit, 10 wide, top-down (negative height): most significant bit first.
  Bytes one = MakeBmp(10, -2, 1, {0b10100000, 0b01000000, 0, 0, 0xFF, 0xC0, 0, 0}, 2);
  ASSERT_TRUE(BmpDecode(one.data(), one.size(), image));
  // 0b10100000 gives the first eight pixels and the top two bits of 0b01000000 give the ninth and
  // tenth. The other six bits and the two padding bytes must not appear.
  EXPECT_EQ(PixelsOf(image), (Bytes{1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(image.palette[3], 254);  // entry 1: R = 255 - 1
  // 4 bits, 3 wide, bottom-up, mirrored (negative width): high nibble first.
  Bytes four = MakeBmp(-3, 2, 4, {0x12, 0x30, 0, 0, 0x45, 0x60, 0, 0}, 16);
  ASSERT_TRUE(BmpDecode(four.data(), four.size(), image));
  // The file's first row, 1 2 3, is the lower one and 4 5 6 the upper. Mirroring each row gives 6
  // 5 4, then 3 2 1.
  EXPECT_EQ(PixelsOf(image), (Bytes{6, 5, 4, 3, 2, 1}));
  // 16 bits stay 5-6-5 words.
  Bytes sixteen = MakeBmp(1, 1, 16, {0x34, 0x12, 0, 0}, 0);
  ASSERT_TRUE(BmpDecode(sixteen.data(), sixteen.size(), image));
  EXPECT_EQ(image.format, 16);
  EXPECT_EQ(PixelsOf(image), (Bytes{0x34, 0x12}));
}

TEST(Bmp, SavesOnlyTheAcceptedFormats) {
  // With every bit set, each channel has its largest value, so the bytes saved below show exactly
  // which low bits were cleared.
  const uint8_t word[2] = {0xFF, 0xFF};
  Bytes file;
  for (int format : {9, 10, 14, 17}) EXPECT_FALSE(BmpEncode(ImageView{1, 1, format, word, nullptr}, file));
  EXPECT_FALSE(BmpEncode(ImageView{1, 1, 8, word, nullptr}, file));  // palette required
  // 15 and 16 become 24 bits with the low bits cleared.
  for (int format : {15, 16}) {
    // Each pass starts with an empty buffer, so the offsets below count from the start of the file
    // just written.
    file.clear();
    ASSERT_TRUE(BmpEncode(ImageView{1, 1, format, word, nullptr}, file));
    EXPECT_EQ(file[28], 24);
    // Five bits of ones shifted up by three give 0xF8. In format 16 green has six bits, shifted up
    // by two, which gives 0xFC for the middle byte.
    EXPECT_EQ(Bytes(file.begin() + kBmpHeaderBytes, file.begin() + kBmpHeaderBytes + 3),
              format == 15 ? (Bytes{0xF8, 0xF8, 0xF8}) : (Bytes{0xF8, 0xFC, 0xF8}));
  }
}

// --- PPM -------------------------------------------------------------------

TEST(Ppm, ScalesSamplesByTheMaximum) {
  struct Case {
    std::string file;
    Bytes pixels;
  };
  // With a maximum of 100 the results match 100 * 652 / 256 = 254 and 50 * 652 / 256 = 127,
  // rounded down, so a full sample does not quite reach 255. With a maximum of 10 it does. In the
  // P6 case a single newline ends the header, and the raw samples follow at once.
  const Case cases[] = {
      {"P3 1 1 100 100 50 0", {254, 127, 0}},               // scale 652
      {"P3\n# a comment with spaces\n1 1\n255\n7 200 255\n", {7, 200, 255}},
      {"P3 1 1 10 11 99999 10", {255, 255, 255}},           // above the maximum: clamped
      {std::string("P6 1 2 255\n") + "\x01\x02\x03\xFA\xFB\xFC", {1, 2, 3, 0xFA, 0xFB, 0xFC}},
  };
  for (const Case& c : cases) {
    DecodedImage image;
    const Bytes file = Text(c.file);
    ASSERT_TRUE(PpmDecode(file.data(), file.size(), image)) << c.file;
    EXPECT_EQ(image.format, 24);
    EXPECT_EQ(PixelsOf(image), c.pixels) << c.file;
  }
}

TEST(Ppm, RejectsMalformedFiles) {
  const std::string tooLong(300, '1');
  // In order: an unsupported type, zero width, zero maximum, one sample too few, 3 of 12 raw
  // bytes, a height of 300 digits, a negative width and an empty file.
  for (const std::string& s : {std::string("P5 1 1 255 x"), std::string("P3 0 1 255"), std::string("P3 1 1 0 1 1 1"),
                               std::string("P3 1 1 255 1 1"), std::string("P6 2 2 255\nabc"), "P3 1 " + tooLong,
                               std::string("P3 -1 1 255 0 0 0"), std::string("")}) {
    DecodedImage image;
    const Bytes file = Text(s);
    // Only the first 40 characters are printed, which keeps the message for the 300-digit case
    // short.
    EXPECT_FALSE(PpmDecode(file.data(), file.size(), image)) << s.substr(0, 40);
  }
}

TEST(Ppm, SavedFileReadsBack) {
  const uint8_t pixels[6] = {9, 8, 7, 6, 5, 4};
  Bytes file;
  ASSERT_TRUE(PpmEncode24(ImageView{2, 1, 24, pixels, nullptr}, file));
  // The header is 3 + 12 + 4 + 4 = 23 bytes long. Its comment line also makes the read back below
  // pass through the decoder's comment skipping.
  EXPECT_EQ(std::string(file.begin(), file.begin() + 23), "P6\n# OBREK PPM\n2 1\n255\n");
  DecodedImage image;
  ASSERT_TRUE(PpmDecode(file.data(), file.size(), image));
  EXPECT_EQ(PixelsOf(image), Bytes(pixels, pixels + 6));
}

// --- TGA -------------------------------------------------------------------

Bytes TgaHeader(uint8_t type, uint16_t w, uint16_t h, uint8_t depth, uint8_t descriptor, uint16_t mapLength = 0) {
  // Writes the 18-byte header without an identification field. Map entries and pixels are left to
  // the caller, who appends them in that order.
  Bytes out;
  ByteWriter o(out);
  o.U8(0);
  // A nonzero map length switches on both the map flag and the 24-bit entry size below, so the
  // three fields agree.
  o.U8(mapLength ? 1 : 0);
  o.U8(type);
  o.Le16(0);
  o.Le16(mapLength);
  o.U8(mapLength ? 24 : 0);
  // One zero word covers both the x and the y origin.
  o.Le32(0);
  o.Le16(w);
  o.Le16(h);
  o.U8(depth);
  o.U8(descriptor);
  return out;
}

TEST(Tga, SixteenBitIsFormat15AndRowsRunBottomUp) {
  Bytes file = TgaHeader(2, 1, 2, 16, 0);
  for (uint8_t b : {0x11, 0x22, 0x33, 0x44}) file.push_back(b);
  DecodedImage image;
  ASSERT_TRUE(TgaDecode(file.data(), file.size(), image));
  EXPECT_EQ(image.format, 15);
  // Rows run from the bottom up when the descriptor is 0, so the file's second pixel, 0x33 0x44,
  // comes out on top.
  EXPECT_EQ(PixelsOf(image), (Bytes{0x33, 0x44, 0x11, 0x22}));
  // Byte 17 is the descriptor, the last byte of the header. Setting bit 0x20 changes the row order
  // without touching the pixels.
  file[17] = 0x20;  // top-down
  ASSERT_TRUE(TgaDecode(file.data(), file.size(), image));
  EXPECT_EQ(PixelsOf(image), (Bytes{0x11, 0x22, 0x33, 0x44}));
}

TEST(Tga, ColourMappedRunLengthPackets) {
  Bytes file = TgaHeader(9, 5, 1, 8, 0x20, 2);
  for (uint8_t b : {10, 20, 30, 40, 50, 60}) file.push_back(b);  // map entries B, G, R
  // 0x81: the next index twice; 0x00: one literal; then a run cut at the end.
  for (uint8_t b : {0x81, 1, 0x00, 0, 0xFF, 1}) file.push_back(b);
  DecodedImage image;
  ASSERT_TRUE(TgaDecode(file.data(), file.size(), image));
  EXPECT_EQ(image.format, 8);
  // 0x81 gives index 1 twice and 0x00 gives one literal 0. 0xFF asks for 128 pixels, but only two
  // of the five are left, so the run is cut and the file is still accepted.
  EXPECT_EQ(PixelsOf(image), (Bytes{1, 1, 0, 1, 1}));
  // Each map entry is turned from B, G, R into R, G, B: 10 20 30 becomes 30 20 10.
  EXPECT_EQ(Bytes(image.palette.get(), image.palette.get() + 6), (Bytes{30, 20, 10, 60, 50, 40}));
}

TEST(Tga, RejectsUnsupportedAndTruncated) {
  DecodedImage image;
  const Bytes cases[] = {
      TgaHeader(3, 1, 1, 8, 0),                    // grey type
      TgaHeader(2, 1, 1, 15, 0),                   // depth
      TgaHeader(2, 0, 1, 24, 0),                   // empty
      TgaHeader(2, 2, 2, 24, 0),                   // no pixel data
      TgaHeader(10, 300, 300, 24, 0),              // run-length data missing
  };
  // One image is shared by these calls, since only the return value matters here.
  for (const Bytes& file : cases) EXPECT_FALSE(TgaDecode(file.data(), file.size(), image));
  // Eight-bit true colour gets a grey ramp palette.
  Bytes grey = TgaHeader(2, 1, 1, 8, 0);
  grey.push_back(77);
  ASSERT_TRUE(TgaDecode(grey.data(), grey.size(), image));
  // An assertion, because the next line would index a null palette if none had been made.
  ASSERT_TRUE(image.palette);
  EXPECT_EQ(image.palette[77 * 3], 77);
}

// --- PCX -------------------------------------------------------------------

Bytes PcxHeader(uint16_t w, uint16_t h, uint8_t planes, uint16_t lineBytes) {
  // Starts from 128 zero bytes, so the left and top edges are 0. The right and bottom edges are
  // inclusive and therefore hold w - 1 and h - 1; a width or height of 0 would wrap to 65535.
  Bytes out(128, 0);
  out[0] = 10;
  out[1] = 5;
  out[2] = 1;
  out[3] = 8;
  out[8] = static_cast<uint8_t>(w - 1);
  out[9] = static_cast<uint8_t>((w - 1) >> 8);
  out[10] = static_cast<uint8_t>(h - 1);
  out[11] = static_cast<uint8_t>((h - 1) >> 8);
  out[65] = planes;
  out[66] = static_cast<uint8_t>(lineBytes);
  out[67] = static_cast<uint8_t>(lineBytes >> 8);
  return out;
}

TEST(Pcx, RunsStopAtTheLineAndShortPalettesAreZeroFilled) {
  // Lines are 4 bytes for a width of 3, so the last byte of each decoded line is padding and is
  // dropped.
  Bytes file = PcxHeader(3, 2, 1, 4);
  // Row 0: a run of 63 sevens cut to the line of 4; row 1: literals.
  for (uint8_t b : {0xFF, 7, 1, 2, 3, 0xC1, 0xC4, 12, 0xAA, 0xBB}) file.push_back(b);
  DecodedImage image;
  ASSERT_TRUE(PcxDecode(file.data(), file.size(), image));
  EXPECT_EQ(PixelsOf(image), (Bytes{7, 7, 7, 1, 2, 3}));
  ASSERT_TRUE(image.palette);
  EXPECT_EQ(image.palette[0], 0xAA);
  EXPECT_EQ(image.palette[1], 0xBB);
  EXPECT_EQ(image.palette[2], 0);
}

TEST(Pcx, ThreePlanesGiveOpaqueFormat32) {
  Bytes file = PcxHeader(2, 1, 3, 2);
  for (uint8_t b : {1, 2, 3, 4, 5, 6}) file.push_back(b);
  DecodedImage image;
  ASSERT_TRUE(PcxDecode(file.data(), file.size(), image));
  EXPECT_EQ(image.format, 32);
  // The line holds the planes one after the other: red 1 2, green 3 4, blue 5 6. The first pixel
  // is therefore B 5, G 3, R 1, with alpha set to 255.
  EXPECT_EQ(PixelsOf(image), (Bytes{5, 3, 1, 255, 6, 4, 2, 255}));
  // Without its last byte the blue plane is incomplete, and the picture is refused rather than
  // filled up.
  file.pop_back();
  EXPECT_FALSE(PcxDecode(file.data(), file.size(), image));
  Bytes narrow = PcxHeader(4, 1, 1, 2);  // lines shorter than the width
  // Plenty of data is supplied, so the refusal comes from the line length of 2 being below the
  // width of 4 and not from a short file.
  narrow.resize(200, 0);
  EXPECT_FALSE(PcxDecode(narrow.data(), narrow.size(), image));
}

// --- KiSS CEL --------------------------------------------------------------

TEST(Cel, FourBitNibblesAndTheOldLayout) {
  // The newer layout has a 32-byte header: the name, a type byte, the bits per pixel, then width
  // and height as little-endian words at offsets 8 and 10.
  Bytes kiss(32, 0);
  std::memcpy(kiss.data(), "KiSS", 4);
  kiss[4] = 0x20;
  kiss[5] = 4;
  kiss[8] = 3;   // width 3: two bytes a row, the last nibble dropped
  kiss[10] = 2;
  for (uint8_t b : {0x12, 0x3F, 0xAB, 0xCD}) kiss.push_back(b);
  DecodedImage image;
  ASSERT_TRUE(CelDecode(kiss.data(), kiss.size(), image));
  EXPECT_EQ(image.format, 9);
  // Each nibble moves to the high half of its byte, so 1 becomes 0x10. The F and the D are the
  // fillers at the row ends and are dropped.
  EXPECT_EQ(PixelsOf(image), (Bytes{0x10, 0x20, 0x30, 0xA0, 0xB0, 0xC0}));
  // Without the "KiSS" mark the data starts with width 2 and height 1 as little-endian words, and
  // the nibbles follow from byte 4.
  const Bytes old = {2, 0, 1, 0, 0xF1};
  ASSERT_TRUE(CelDecode(old.data(), old.size(), image));
  EXPECT_EQ(PixelsOf(image), (Bytes{0xF0, 0x10}));
  // A picture of 4 by 4 needs two bytes a row, eight in all, but one is present.
  const Bytes bad = {4, 0, 4, 0, 0xF1};
  EXPECT_FALSE(CelDecode(bad.data(), bad.size(), image));
}

TEST(Cel, EightBitRoundTripPrintsItsLines) {
  const uint8_t grey[6] = {0, 50, 100, 150, 200, 250};
  Bytes file;
  ASSERT_TRUE(CelEncode9(ImageView{3, 2, 9, grey, nullptr}, file));
  ASSERT_EQ(file.size(), 32u + 6);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 12), (Bytes{'K', 'i', 'S', 'S', 0x20, 8, 0, 0, 3, 0, 2, 0}));
  DecodedImage image;
  // Capturing begins after the encoder has run, so only the decoder's own output is compared.
  testing::internal::CaptureStdout();
  ASSERT_TRUE(CelDecode(file.data(), file.size(), image));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "readin\nok\n");
  EXPECT_EQ(PixelsOf(image), Bytes(grey, grey + 6));
}

// --- IFF ILBM --------------------------------------------------------------

struct IlbmLayout {
  int w = 4, h = 1, planes = 5;
  // Must hold at least w * h entries, as MakeIlbm indexes it without a check. Bit k of a value
  // goes to plane k.
  std::vector<uint32_t> values;  // one per pixel, row by row
  Bytes cmap;
  // While this is false no CAMG chunk is written and `mode` has no effect.
  bool camg = false;
  uint32_t mode = 0;
  bool packed = false;
};

void Chunk(Bytes& out, const char* id, const Bytes& data) {
  ByteWriter o(out);
  o.Bytes(id, 4);
  o.Be32(static_cast<uint32_t>(data.size()));
  o.Bytes(data.data(), data.size());
  // Chunks are padded to an even length, but the stored size leaves the padding byte out.
  if (data.size() & 1) o.U8(0);
}

Bytes MakeIlbm(const IlbmLayout& s) {
  Bytes bmhd(20, 0);
  bmhd[0] = static_cast<uint8_t>(s.w >> 8);
  bmhd[1] = static_cast<uint8_t>(s.w);
  bmhd[2] = static_cast<uint8_t>(s.h >> 8);
  bmhd[3] = static_cast<uint8_t>(s.h);
  bmhd[8] = static_cast<uint8_t>(s.planes);
  bmhd[10] = s.packed ? 1 : 0;
  // Plane lines are rounded up to whole 16-bit words, so 4 pixels take (4 + 15) / 16 * 2 = 2
  // bytes.
  const size_t line = static_cast<size_t>((s.w + 15) / 16 * 2);
  Bytes body;
  for (int y = 0; y < s.h; ++y) {
    Bytes row(line * static_cast<size_t>(s.planes), 0);
    for (int k = 0; k < s.planes; ++k) {
      for (int x = 0; x < s.w; ++x) {
        // The leftmost pixel goes to the highest bit. With 2-byte lines, value 17 at x = 2 sets
        // 0x20 in byte 0 for plane 0 and in byte 8 for plane 4.
        if ((s.values[static_cast<size_t>(y * s.w + x)] >> k) & 1) row[line * k + x / 8] |= 0x80 >> (x % 8);
      }
    }
    if (s.packed) {
      // Each plane line as one literal run.
      for (int k = 0; k < s.planes; ++k) {
        // A literal run stores its length minus one, so a 2-byte line is preceded by 1. This holds
        // for lines of up to 128 bytes, since larger codes are not literal runs.
        body.push_back(static_cast<uint8_t>(line - 1));
        body.insert(body.end(), row.begin() + static_cast<long>(line * k), row.begin() + static_cast<long>(line * (k + 1)));
      }
    } else {
      body.insert(body.end(), row.begin(), row.end());
    }
  }
  Bytes chunks;
  ByteWriter(chunks).Bytes("ILBM", 4);
  Chunk(chunks, "BMHD", bmhd);
  if (!s.cmap.empty()) Chunk(chunks, "CMAP", s.cmap);
  // Its three bytes also need a padding byte, so a reader that ignored the padding would miss the
  // chunks after it.
  Chunk(chunks, "ANNO", Text("odd"));  // unknown chunks are skipped
  if (s.camg) Chunk(chunks, "CAMG", {static_cast<uint8_t>(s.mode >> 24), static_cast<uint8_t>(s.mode >> 16),
                                     static_cast<uint8_t>(s.mode >> 8), static_cast<uint8_t>(s.mode)});
  Chunk(chunks, "BODY", body);
  Bytes out;
  // The whole file is itself one chunk, with "ILBM" and the inner chunks as its data.
  Chunk(out, "FORM", chunks);
  return out;
}

Bytes Ramp(size_t colours) {
  Bytes cmap;
  for (size_t i = 0; i < colours; ++i) {
    // The three components of an entry differ, which exposes a wrong order. Entry 1 is 13, 16, 19
    // and entry 2 is 21, 24, 27. Sums above 255 wrap.
    for (int c = 0; c < 3; ++c) cmap.push_back(static_cast<uint8_t>(i * 8 + c * 3 + 5));
  }
  return cmap;
}

TEST(Ilbm, FivePlanesWithoutCamgAreIndexedWithFourBitColours) {
  IlbmLayout s;
  s.values = {0, 31, 17, 3};
  // Eight colours more than five planes can index, so entries 32 to 39 show what happens past the
  // reduced range.
  s.cmap = Ramp(40);
  s.packed = true;
  const Bytes file = MakeIlbm(s);
  DecodedImage image;
  ASSERT_TRUE(IlbmDecode(file.data(), file.size(), image));
  EXPECT_EQ(image.format, 8);
  EXPECT_EQ(PixelsOf(image), (Bytes{0, 31, 17, 3}));
  // Entry 31 has red 253, or 0xFD. Its high nibble is copied into the low one, giving 255.
  EXPECT_EQ(image.palette[31 * 3], (31 * 8 + 5) >> 4 << 4 | (31 * 8 + 5) >> 4);  // (c >> 4) * 17
  // Red of entry 33 wraps to 13. Reduced to four bits it would be 0, so the value shows that the
  // entry was left alone.
  EXPECT_EQ(image.palette[33 * 3], 33 * 8 + 5 - 256);  // beyond 2^5: kept
}

TEST(Ilbm, HalfBriteHamAndTrueColourModes) {
  DecodedImage image;
  IlbmLayout ehb;
  ehb.planes = 6;
  ehb.values = {1, 33, 0, 0};
  ehb.cmap = Ramp(32);
  ehb.camg = true;
  ehb.mode = kIlbmModeHalfBrite;
  Bytes file = MakeIlbm(ehb);
  ASSERT_TRUE(IlbmDecode(file.data(), file.size(), image));
  EXPECT_EQ(image.format, 8);
  // The map has only 32 colours, so entry 33 must be derived. It is compared with the decoded
  // entry 1, not with the bytes in the file.
  EXPECT_EQ(image.palette[33 * 3], image.palette[1 * 3] >> 1);

  IlbmLayout ham6 = ehb;
  ham6.mode = kIlbmModeHam;
  // The upper two of six bits choose the action: 00 takes a map colour, 01 sets blue, 10 red and
  // 11 green. The lower four are the new value, and the other two components carry over from the
  // pixel to the left.
  ham6.values = {0x01, 0x2F, 0x15, 0x33};  // colour 1, red 15, blue 5, green 3
  file = MakeIlbm(ham6);
  ASSERT_TRUE(IlbmDecode(file.data(), file.size(), image));
  EXPECT_EQ(image.format, 24);
  const uint8_t r1 = (13 >> 4) * 17, g1 = (16 >> 4) * 17, b1 = (19 >> 4) * 17;  // entry 1 reduced
  // Four-bit values are multiplied by 17: 15 becomes 255, 5 becomes 85 and 3 becomes 51. Bytes are
  // in B, G, R order, and the last pixel shows all three changes together.
  EXPECT_EQ(PixelsOf(image), (Bytes{b1, g1, r1, b1, g1, 255, 85, g1, 255, 85, 51, 255}));

  IlbmLayout ham8 = ham6;
  ham8.planes = 8;
  // With eight planes the choice is still in the top two bits, but six bits of value remain.
  ham8.values = {0x02, 0x80 | 0x3F, 0x40 | 0x01, 0xC0};  // colour 2, red 63, blue 1, green 0
  file = MakeIlbm(ham8);
  ASSERT_TRUE(IlbmDecode(file.data(), file.size(), image));
  const uint8_t r2 = 21, g2 = 24, b2 = 27;  // entry 2 at full precision
  // The six bits replace the upper part of a component, and its lowest two bits stay. Red 63 over
  // 21 gives 0xFC | 1 = 253, blue 1 over 27 gives 4 | 3 = 7, and green 0 over 24 gives 0.
  EXPECT_EQ(PixelsOf(image), (Bytes{b2, g2, r2, b2, g2, static_cast<uint8_t>(0xFC | (r2 & 3)),
                                    static_cast<uint8_t>(4 | (b2 & 3)), g2, static_cast<uint8_t>(0xFC | (r2 & 3)),
                                    static_cast<uint8_t>(4 | (b2 & 3)), static_cast<uint8_t>(g2 & 3),
                                    static_cast<uint8_t>(0xFC | (r2 & 3))}));

  IlbmLayout deep;
  deep.planes = 24;
  // Planes 0 to 7 carry red, 8 to 15 green and 16 to 23 blue, so 0x112233 has red 0x33 and is
  // expected as B 0x11, G 0x22, R 0x33.
  deep.values = {0x112233, 0xFF0000, 0x0000FF, 0};
  file = MakeIlbm(deep);
  ASSERT_TRUE(IlbmDecode(file.data(), file.size(), image));
  EXPECT_EQ(PixelsOf(image), (Bytes{0x11, 0x22, 0x33, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0}));
}

TEST(Ilbm, RefusesBadPlanesAndChunks) {
  DecodedImage image;
  IlbmLayout s;
  s.values = {0, 1, 2, 3};
  s.cmap = Ramp(300);  // more than 256 colours: cut
  Bytes file = MakeIlbm(s);
  ASSERT_TRUE(IlbmDecode(file.data(), file.size(), image));
  for (int planes : {0, 9, 16, 25}) {
    IlbmLayout p = s;
    p.planes = planes;
    // Zero values keep the plane data blank, so the plane count is the one thing wrong with each
    // file.
    p.values.assign(4, 0);
    const Bytes bad = MakeIlbm(p);
    EXPECT_FALSE(IlbmDecode(bad.data(), bad.size(), image)) << planes;
  }
  Bytes oversized = file;
  oversized[7] += 100;  // FORM size: harmless
  oversized[16 + 3] = 0xF0;  // BMHD size beyond the file
  EXPECT_FALSE(IlbmDecode(oversized.data(), oversized.size(), image));
  // The body is five plane lines of 2 bytes, an even size without padding, so the two bytes
  // removed are the whole line of the last plane.
  Bytes cut(file.begin(), file.end() - 2);
  EXPECT_FALSE(IlbmDecode(cut.data(), cut.size(), image));
}

// --- Sun raster ------------------------------------------------------------

Bytes SunHeader(uint32_t w, uint32_t h, uint32_t depth, uint32_t type, uint32_t mapType, uint32_t mapLength) {
  Bytes out;
  ByteWriter o(out);
  // Eight big-endian words. The data length is written as 0, so the decoder has to work from the
  // picture's size.
  for (uint32_t v : {kSunRasterMagic, w, h, depth, 0u, type, mapType, mapLength}) o.Be32(v);
  return out;
}

TEST(SunRaster, RunLengthCarriesAcrossRowsAndRgbTypeIsSwapped) {
  Bytes file = SunHeader(3, 2, 8, 2, 0, 0);
  // Rows of 3 bytes padded to 4: 0x80 0 is one 0x80; 0x80 4 9 is five nines
  // that run on into the second row.
  for (uint8_t b : {0x80, 0, 0x80, 4, 9, 1, 2}) file.push_back(b);
  DecodedImage image;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(SunRasterDecode(file.data(), file.size(), image));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "noh nyt m\x94\x94 hyvin.. 3x2x8\n");
  // The data expands to 0x80 9 9 9, then 9 9 1 2. Dropping the fourth byte of each line as padding
  // leaves the six pixels.
  EXPECT_EQ(PixelsOf(image), (Bytes{0x80, 9, 9, 9, 9, 1}));
  EXPECT_EQ(image.palette[200 * 3], 200);  // no map: grey ramp

  Bytes rgb = SunHeader(1, 1, 24, 3, 0, 0);
  // One pixel takes 3 bytes, and the 0 pads the row to an even length.
  for (uint8_t b : {10, 20, 30, 0}) rgb.push_back(b);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(SunRasterDecode(rgb.data(), rgb.size(), image));
  // The text is not compared here, but the call is still needed to end the capture before another
  // one can start.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(PixelsOf(image), (Bytes{30, 20, 10}));
}

TEST(SunRaster, SavedFilesReadBack) {
  uint8_t palette[768];
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 7);
  const uint8_t indices[3] = {1, 2, 255};
  const uint8_t bgr[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  struct Case {
    ImageView view;
    int format;
  };
  // Format 9 is saved without a map and so comes back as format 8 with a grey ramp. The widths are
  // odd, so the row padding must be added on saving and removed on loading.
  for (const Case& c : {Case{{3, 1, 8, indices, palette}, 8}, Case{{3, 1, 9, indices, nullptr}, 8},
                        Case{{3, 1, 24, bgr, nullptr}, 24}}) {
    Bytes file;
    ASSERT_TRUE(SunRasterEncode(c.view, file));
    DecodedImage image;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(SunRasterDecode(file.data(), file.size(), image));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(image.format, c.format);
    // Decoded rows have no padding: three pixels are 9 bytes at 24 bits and 3 bytes as indices.
    const size_t bytes = c.format == 24 ? 9 : 3;
    EXPECT_EQ(PixelsOf(image), Bytes(c.view.pixels, c.view.pixels + bytes));
    if (c.format == 8) {
      // Entry 255 is the last one, so a map cut short would show here. Saved from `palette` it is
      // 235, 242, 249; without a map the ramp ends in 255.
      const uint8_t* expect = c.view.palette ? palette + 255 * 3 : nullptr;
      for (int k = 0; k < 3; ++k) EXPECT_EQ(image.palette[255 * 3 + k], expect ? expect[k] : 255);
    }
  }
  Bytes file;
  EXPECT_FALSE(SunRasterEncode(ImageView{1, 1, 16, bgr, nullptr}, file));
}

// --- GIF -------------------------------------------------------------------

// LZW data that sends a clear code before every pixel, so no string is ever
// longer than one pixel: minimum code size 2, codes 3 bits wide.
Bytes ClearEveryPixel(const Bytes& indices) {
  // Code 4 clears, 5 ends the data and 0 to 3 are pixels, so the indices must stay below 4.
  // Clearing before each pixel keeps the code width at 3 bits.
  std::vector<int> codes;
  for (uint8_t i : indices) {
    codes.push_back(4);
    codes.push_back(i);
  }
  codes.push_back(5);
  Bytes data;
  uint32_t bits = 0;
  int count = 0;
  for (int c : codes) {
    // Codes are packed from the lowest bit up. A single pixel 3 gives 4, 3, 5, which is 4 + (3 <<
    // 3) + (5 << 6) = 0x15C, written as 0x5C 0x01.
    bits |= static_cast<uint32_t>(c) << count;
    count += 3;
    while (count >= 8) {
      data.push_back(static_cast<uint8_t>(bits));
      bits >>= 8;
      count -= 8;
    }
  }
  if (count > 0) data.push_back(static_cast<uint8_t>(bits));
  // All the data goes into one sub-block, whose length byte limits it to 255 bytes. The 0 appended
  // below is the empty block that ends the list.
  Bytes out = {2, static_cast<uint8_t>(data.size())};
  out.insert(out.end(), data.begin(), data.end());
  out.push_back(0);
  return out;
}

Bytes GifImage(uint16_t w, uint16_t h, const Bytes& indices, const Bytes& localTable = {}) {
  Bytes out;
  ByteWriter o(out);
  o.U8(0x2C);
  // Left and top position, both zero.
  o.Le32(0);
  o.Le16(w);
  o.Le16(h);
  // The top bit announces a local table and the low bits give its size, 2^(1 + 1) entries. A table
  // passed in must therefore be exactly 12 bytes long.
  o.U8(localTable.empty() ? 0 : 0x81);  // a local table of 4 entries
  o.Bytes(localTable.data(), localTable.size());
  const Bytes lzw = ClearEveryPixel(indices);
  o.Bytes(lzw.data(), lzw.size());
  return out;
}

TEST(Gif, KeepsTheLastImageWithItsTable) {
  Bytes file = Text("GIF89a");
  // The same writer goes on appending after the first decode, so the second decode sees both
  // images in one file.
  ByteWriter o(file);
  o.Le16(2);
  o.Le16(2);
  o.U8(0x81);
  o.U8(0);
  o.U8(0);
  const Bytes global = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  o.Bytes(global.data(), global.size());
  const Bytes comment = {0x21, 0xFE, 3, 'a', 'b', 'c', 0};
  o.Bytes(comment.data(), comment.size());
  const Bytes first = GifImage(2, 2, {0, 1, 2, 3});
  o.Bytes(first.data(), first.size());
  DecodedImage image;
  ASSERT_TRUE(GifDecode(file.data(), file.size(), image));  // no trailer: ends with the data
  EXPECT_EQ(PixelsOf(image), (Bytes{0, 1, 2, 3}));
  // Byte 3 is the red of entry 1 in the global table, which applies because the first image has no
  // table of its own.
  EXPECT_EQ(image.palette[3], 4);
  const Bytes second = GifImage(3, 1, {3, 3, 1}, {90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101});
  o.Bytes(second.data(), second.size());
  o.U8(0x3B);
  ASSERT_TRUE(GifDecode(file.data(), file.size(), image));
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(PixelsOf(image), (Bytes{3, 3, 1}));
  // Red of entry 3 is 99 in the local table and 10 in the global one, so this shows which table
  // was used.
  EXPECT_EQ(image.palette[9], 99);
  // Entries past the four in the table are zero.
  EXPECT_EQ(image.palette[12], 0);
}

TEST(Gif, MissingPixelsOrBadCodesFail) {
  Bytes head = Text("GIF87a");
  // The length is passed explicitly because the bytes contain zeros. They describe a screen of 2
  // by 2 without a global colour table.
  ByteWriter(head).Bytes("\x02\x00\x02\x00\x00\x00\x00", 7);
  DecodedImage image;
  Bytes shortImage = head;
  const Bytes three = GifImage(2, 2, {0, 1, 2});  // one pixel short
  shortImage.insert(shortImage.end(), three.begin(), three.end());
  EXPECT_FALSE(GifDecode(shortImage.data(), shortImage.size(), image));
  // A first code above the next free code stops decoding at once.
  Bytes badCode = head;
  // A 1 by 1 image whose only data byte is 0x07. Its first 3-bit code is 7, while the next free
  // code after a clear is 6.
  for (uint8_t b : {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 1, 0x07, 0}) badCode.push_back(b);
  EXPECT_FALSE(GifDecode(badCode.data(), badCode.size(), image));
  // Without any colour table the picture gets a grey ramp.
  Bytes plain = head;
  const Bytes four = GifImage(2, 2, {0, 1, 2, 3});
  plain.insert(plain.end(), four.begin(), four.end());
  ASSERT_TRUE(GifDecode(plain.data(), plain.size(), image));
  EXPECT_EQ(image.palette[3 * 3], 3);
}

// --- every decoder ---------------------------------------------------------

TEST(RasterDecoders, RandomBytesAreRefused) {
  using Decoder = bool (*)(const uint8_t*, size_t, DecodedImage&);
  const Decoder decoders[] = {BmpDecode, PpmDecode, TgaDecode, PcxDecode, CelDecode,
                              IlbmDecode, SunRasterDecode, GifDecode};
  // A fixed seed, and a generator whose sequence the standard defines, make the noise the same on
  // each run, so a failure can be repeated.
  std::mt19937 random(1234);
  // Size 0 also covers an empty vector, whose data pointer may be null.
  for (size_t size : {0, 1, 17, 128, 1000, 5000}) {
    Bytes noise(size);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    for (Decoder decode : decoders) {
      // A new image for each decoder, so pixels found after a refusal must come from that decoder
      // and not from an earlier one.
      DecodedImage image;
      EXPECT_FALSE(decode(noise.data(), noise.size(), image)) << size;
      // A refused file must leave no pixels behind, not even partly decoded ones.
      EXPECT_FALSE(image.pixels);
    }
  }
}

}  // namespace
