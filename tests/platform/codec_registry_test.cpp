// The codec registry, extension matching, and Image::Load / Image::Save
// through every registered codec.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/archive_entry.h"
#include "platform/codecs/codec_registry.h"
#include "platform/image.h"
#include "tests/platform/codec_test_files.h"
#include "tools/writers/archive_writer.h"

using namespace codec_test;

namespace {

TEST(MatchExtension, ComparesFromTheLastDotCaseFolded) {
  struct Case {
    const char* name;
    const char* list;
    int match;
  };
  // A separator after the last dot means there is no extension, so "dir.tga/file" fails. An entry
  // matches as soon as it runs out, so ".jpg" accepts "x.jpgx", but a name that runs out first
  // does not match. Folding also covers some bytes above 0x7F: 0x8E equals 0x84. An empty list
  // accepts any name, even one with no dot.
  const Case cases[] = {
      {"PIC.BMP", ".bmp", 1},
      {"dir.tga/file", ".tga", 0},
      {"dir\\x.tga\\file", ".tga", 0},
      {"c:file", ".tga", 0},
      {"x.jpeg", ".jpg;.jpeg", 1},
      {"x.jpgx", ".jpg", 1},
      {"x.jp", ".jpg;.jpeg", 0},  // the name ends inside the first entry
      {"x.png", ".jpg;.jpeg", 0},
      {"archive.dat/menu/back.Ham8", ".iff;.lbm;.ham;.ham8", 1},
      {".bmp", ".bmp", 1},
      {"bmp", ".bmp", 0},
      {"x.\x8E", ".\x84", 1},
      {"x.\x99\x8F", ".\x94\x86", 1},
      {"anything", "", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchExtension(c.name, c.list), c.match) << c.name << " " << c.list;
  // A null argument gives 0, unlike the empty list above, which matches.
  EXPECT_EQ(MatchExtension(nullptr, ".bmp"), 0);
  EXPECT_EQ(MatchExtension("x.bmp", nullptr), 0);
}

TEST(CodecRegistry, SearchRunsFromTheLastRegistered) {
  Image probe;
  // The result is ignored because only the side effect counts; the registry pointer is fetched
  // after this call.
  probe.Load("registry-probe.nothing");  // builds the registry
  CodecRegistry* registry = GetCodecRegistry();
  ASSERT_NE(registry, nullptr);
  std::vector<std::string> order;
  for (ImageCodec* c = registry->head; c; c = c->next) order.push_back(c->extensions);
  // Head to tail is the search order, so the first codec registered, the JPEG one, comes last. A
  // codec added to the registry changes this list and both counts of 10 below.
  const std::vector<std::string> expected = {".ras;.sun", ".iff;.lbm;.ham;.ham8;.ilbm;.ehb", ".cel", ".ppm", ".png",
                                             ".gif", ".bmp", ".tga", ".pcx", ".jpg;.jpeg"};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(registry->count, 10);
  EXPECT_EQ(std::string(registry->tail->extensions), ".jpg;.jpeg");
  // The node passed here sits inside the list. Linking it a second time would raise the count to
  // 11 and overwrite its next pointer, cutting off or looping the rest of the chain.
  RegisterCodec(registry->head->next);  // linked already: nothing changes
  EXPECT_EQ(registry->count, 10);
  EXPECT_EQ(std::string(FindCodec("a.LBM")->extensions), ".iff;.lbm;.ham;.ham8;.ilbm;.ehb");
  EXPECT_EQ(FindCodec("a.xyz"), nullptr);
}

TEST(ImageLoad, FailuresSetTheirCodes) {
  ScratchDir dir;
  // Each failure gets its own Image, so an error code left by one call cannot satisfy the check
  // for the next.
  Image image;
  EXPECT_EQ(image.Load(nullptr), 0);
  EXPECT_EQ(image.error, IMAGE_BAD_PARAMETERS);
  Image unknown;
  EXPECT_EQ(unknown.Load(dir.File("picture.xyz").c_str()), 0);
  EXPECT_EQ(unknown.error, IMAGE_LOAD_FAILED);
  EXPECT_EQ(unknown.valid, 0);
  Image missing;
  EXPECT_EQ(missing.Load(dir.File("missing.bmp").c_str()), 0);
  EXPECT_EQ(missing.error, IMAGE_LOAD_FAILED);
  // The file exists and its extension has a codec, so this failure comes from having zero bytes to
  // decode, not from the lookup or a missing file.
  WriteFile(dir.File("empty.png"), {});
  Image empty;
  EXPECT_EQ(empty.Load(dir.File("empty.png").c_str()), 0);
  EXPECT_EQ(empty.error, IMAGE_LOAD_FAILED);
}

TEST(ImageLoad, RandomBytesUnderEveryExtensionGive303) {
  ScratchDir dir;
  // The fixed seed gives the same noise on every run, so a failure can be repeated. The loops try
  // 17 extensions at 3 sizes, 51 files in all; 3 bytes is too short for the headers, while 4096
  // leaves a decoder plenty to misread.
  std::mt19937 random(99);
  for (const char* ext : {"jpg", "jpeg", "pcx", "tga", "bmp", "gif", "png", "ppm", "cel", "iff", "lbm", "ham", "ham8",
                          "ilbm", "ehb", "ras", "sun"}) {
    for (size_t size : {3, 64, 4096}) {
      std::vector<uint8_t> noise(size);
      for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
      const std::string path = dir.File("noise." + std::string(ext));
      WriteFile(path, noise);
      Image image;
      // Codecs may print to stdout, so that text is caught and dropped. Stderr is caught
      // separately because it has to stay empty, even when a decoder rejects its input.
      testing::internal::CaptureStdout();
      testing::internal::CaptureStderr();
      EXPECT_EQ(image.Load(path.c_str()), 0) << ext << " " << size;
      testing::internal::GetCapturedStdout();
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << ext;
      EXPECT_EQ(image.error, IMAGE_LOAD_FAILED) << ext;
      EXPECT_EQ(image.valid, 0);
      // A failed load must not leave a partly decoded buffer behind.
      EXPECT_EQ(image.pixels, nullptr);
    }
  }
}

// A 5 x 3 picture in the given format with distinct pixels.
Image* Sample(int format) {
  // The caller owns the result. The factor 37 is odd, so the byte values repeat only after 256
  // steps, and the largest sample has 60 bytes (5 * 3 * 4). Byte 7, for example, is 7 * 37 + 11 =
  // 270, stored as 14. A swapped row, column or channel therefore shows up.
  Image* image = new Image(5, 3, format);
  for (int i = 0; i < image->pixelCount * image->bytesPerPixel; ++i) image->pixels[i] = static_cast<uint8_t>(i * 37 + 11);
  if (image->palette) {
    for (int i = 0; i < kPaletteBytes; ++i) image->palette[i] = static_cast<uint8_t>(i * 5);
  }
  return image;
}

TEST(ImageSave, WritesWhatLoadReadsBack) {
  ScratchDir dir;
  struct Case {
    const char* ext;
    int format;        // saved
    int loadedFormat;  // read back
  };
  // Two rows come back in another format: 32 saved as BMP loads as 24, and 9 saved as a Sun raster
  // loads as 8 with a palette.
  const Case cases[] = {{"bmp", 8, 8},  {"bmp", 24, 24}, {"bmp", 32, 24}, {"ppm", 24, 24},
                        {"cel", 9, 9},  {"ras", 8, 8},   {"sun", 24, 24}, {"ras", 9, 8}};
  for (const Case& c : cases) {
    std::unique_ptr<Image> image(Sample(c.format));
    const std::string path = dir.File("saved." + std::string(c.ext));
    testing::internal::CaptureStdout();
    ASSERT_EQ(image->Save(path.c_str()), 1) << c.ext << " " << c.format;
    Image back;
    ASSERT_EQ(back.Load(path.c_str()), 1) << c.ext;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(back.format, c.loadedFormat);
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    // Loaded rows are packed, whatever the file does. A 24-bit BMP row of 5 pixels takes 15 bytes
    // here but is padded to 16 in the file.
    EXPECT_EQ(back.pitch, 5 * back.bytesPerPixel);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        const uint8_t* p = image->pixels + (y * 5 + x) * image->bytesPerPixel;
        const uint8_t* q = back.pixels + (y * 5 + x) * back.bytesPerPixel;
        if (c.format == 8) {
          // Colours are compared through the two palettes, not index against index, so a codec is
          // free to renumber its entries.
          EXPECT_EQ(std::memcmp(image->palette + *p * 3, back.palette + *q * 3, 3), 0) << c.ext;
        } else if (c.format == 9 && c.loadedFormat == 8) {
          // The grey level has become a palette index, so it is looked up; only the first channel
          // of the entry is checked.
          EXPECT_EQ(back.palette[*q * 3], *p);
        } else {
          // The length is that of the loaded pixel. For 32 read back as 24 this compares three
          // colour bytes and leaves out the fourth.
          EXPECT_EQ(std::memcmp(p, q, static_cast<size_t>(back.bytesPerPixel)), 0) << c.ext << " " << c.format;
        }
      }
    }
  }
}

TEST(ImageSave, ConvertsClonesAndPrintsTheSunRasterKind) {
  ScratchDir dir;
  std::unique_ptr<Image> image(Sample(16));
  // Format 16 uses 2 bytes a pixel, so 15 pixels make 30 bytes. The copy is compared after the
  // three saves to show that Save converts a clone and leaves the caller's image alone.
  const std::vector<uint8_t> before(image->pixels, image->pixels + 30);
  for (const char* name : {"c.ppm", "c.cel", "c.ras"}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(image->Save(dir.File(name).c_str()), 1) << name;
    const std::string out = testing::internal::GetCapturedStdout();
    if (std::string(name) == "c.ras") {
      // The printed text is matched exactly, newline included, so changing a codec's message
      // breaks this test.
      EXPECT_EQ(out, "safe freak\n");
    }
  }
  EXPECT_EQ(image->format, 16);
  EXPECT_EQ(std::vector<uint8_t>(image->pixels, image->pixels + 30), before);
  Image cel;
  testing::internal::CaptureStdout();
  ASSERT_EQ(cel.Load(dir.File("c.cel").c_str()), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "readin\nok\n");
  EXPECT_EQ(cel.format, 9);
  std::unique_ptr<Image> index(Sample(8));
  testing::internal::CaptureStdout();
  EXPECT_EQ(index->Save(dir.File("i.sun").c_str()), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "safe index\n");
}

TEST(ImageSave, RefusalsAndPaddedRows) {
  ScratchDir dir;
  std::unique_ptr<Image> image(Sample(24));
  // The first five extensions have a registered codec that will not save, and the last has no
  // codec at all. Save returns 0 for both.
  for (const char* name : {"x.tga", "x.pcx", "x.gif", "x.png", "x.iff", "x.xyz"}) {
    EXPECT_EQ(image->Save(dir.File(name).c_str()), 0) << name;
  }
  EXPECT_EQ(image->Save(nullptr), 0);
  EXPECT_EQ(image->error, IMAGE_BAD_PARAMETERS);
  std::unique_ptr<Image> grey(Sample(9));
  EXPECT_EQ(grey->Save(dir.File("g.bmp").c_str()), 0);  // not a format BMP takes
  EXPECT_EQ(grey->Save(dir.File("g.ppm").c_str()), 0);
  Image invalid;
  invalid.valid = 0;
  EXPECT_EQ(invalid.Save(dir.File("v.bmp").c_str()), 0);

  // Rows wider than the picture (as a renderer hands them) are saved packed.
  std::unique_ptr<Image> wide(Sample(24));
  // Only width and pixelCount shrink; pitch stays at 15 bytes. Save must step through the rows by
  // pitch, not by width * 3 = 9.
  wide->width = 3;
  wide->pixelCount = 9;
  ASSERT_EQ(wide->Save(dir.File("wide.bmp").c_str()), 1);
  Image back;
  ASSERT_EQ(back.Load(dir.File("wide.bmp").c_str()), 1);
  ASSERT_EQ(back.width, 3);
  // Row 1 starts at byte 9 in the packed copy (3 pixels * 3 bytes) but at byte 15 in the wide
  // source. Had Save ignored pitch, the row would hold bytes 9 to 17 of the source.
  EXPECT_EQ(std::memcmp(back.pixels + 9, wide->pixels + 15, 9), 0);
}

TEST(ImageLoad, ReadsFromAnArchive) {
  // The archive is loaded below by a relative name, so the scratch directory has to be the current
  // one.
  ScratchDir dir(ScratchDir::kEnter);
  std::unique_ptr<Image> image(Sample(24));
  ASSERT_EQ(image->Save(dir.File("inner.bmp").c_str()), 1);
  ArchiveWriterEntry entry;
  entry.path = "pics/inner.bmp";
  entry.bytes = ReadFile(dir.File("inner.bmp"));
  // With both flags set, Load must undo both storage steps before the BMP codec sees the bytes.
  entry.flags = kArchiveEntryIce | kArchiveEntryCompressed;
  ASSERT_TRUE(WriteArchive(dir.File("pictures.dat"), {entry}, ArchiveWriterOptions()));
  Image back;
  // The path runs through the archive file and on to the entry path given above.
  ASSERT_EQ(back.Load("pictures.dat/pics/inner.bmp"), 1);
  EXPECT_EQ(std::memcmp(back.pixels, image->pixels, 45), 0);
}

}  // namespace
