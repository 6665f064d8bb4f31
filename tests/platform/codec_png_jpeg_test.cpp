// PNG and JPEG decoding and JPEG writing, over files libpng and the JPEG
// writer make here.
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/codecs/jpeg.h"
#include "platform/codecs/png.h"
#include "platform/image.h"
#include "tests/platform/codec_test_files.h"

using namespace codec_test;

namespace {

// Describes a PNG for MakePng to write. Empty vectors, false and zero leave the matching chunk or
// setting out, so a test sets just the fields it is about; the defaults alone describe a 2 x 2
// picture in 8-bit grey that still needs its rows.
struct PngLayout {
  int w = 2, h = 2;
  int colourType = PNG_COLOR_TYPE_GRAY;
  int depth = 8;
  // Must hold h rows of equal length, as MakePng divides the size by h to find where each one
  // starts. Samples under 8 bits are packed from the high bit, and 16-bit samples have their high
  // byte first.
  std::vector<uint8_t> rows;  // packed rows as libpng takes them
  std::vector<png_color> palette;
  std::vector<uint8_t> trnsAlpha;  // palette transparency
  bool greyTrns = false;
  png_uint_16 greyTrnsValue = 0;
  double gamma = 0;  // 0: no gAMA chunk
  int filters = 0;   // PNG_FILTER_* the writer may choose from; 0: its default
};

// libpng's write callback. The io pointer is the vector that MakePng registered with
// png_set_write_fn, so the file grows in memory as libpng emits it.
void AppendBytes(png_structp png, png_bytep data, size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// Writes the layout with libpng and returns the file's bytes, or nothing if libpng reports an
// error. The palette, transparency, gamma and filter choice have to be set before png_write_info
// and the first row, because libpng puts the header chunks out at that point.
std::vector<uint8_t> MakePng(const PngLayout& s) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // setjmp returns 0 on the way in. An error in a later libpng call jumps back here with a nonzero
  // value, so the write struct is freed in this one place.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_IHDR(png, info, s.w, s.h, s.depth, s.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
  if (!s.trnsAlpha.empty()) png_set_tRNS(png, info, s.trnsAlpha.data(), static_cast<int>(s.trnsAlpha.size()), nullptr);
  if (s.greyTrns) {
    png_color_16 value{};
    value.gray = s.greyTrnsValue;
    png_set_tRNS(png, info, nullptr, 0, &value);
  }
  if (s.gamma > 0) png_set_gAMA(png, info, s.gamma);
  if (s.filters != 0) png_set_filter(png, PNG_FILTER_TYPE_BASE, s.filters);
  png_write_info(png, info);
  // The row length follows from the data: ten 1-bit pixels in one row are given as two bytes, so
  // rowBytes is 2. libpng works out its own row length from the header and reads that many bytes,
  // so the two must agree.
  const size_t rowBytes = s.rows.size() / static_cast<size_t>(s.h);
  for (int y = 0; y < s.h; ++y) png_write_row(png, s.rows.data() + rowBytes * y);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Sends the bytes through a real file and Image's own loading path instead of calling a decoder
// directly. The image comes back even when loading failed, so callers look at `valid` or `error`
// before they touch the pixels.
std::unique_ptr<Image> LoadBytes(const ScratchDir& dir, const std::string& name, const std::vector<uint8_t>& bytes,
                                 void* options = nullptr) {
  WriteFile(dir.File(name), bytes);
  auto image = std::make_unique<Image>();
  image->LoadWithOptions(dir.File(name).c_str(), options);
  return image;
}

TEST(Png, GreyWithoutGammaIsCorrectedFromPointFourFive) {
  ScratchDir dir;
  PngLayout s;
  s.rows = {128, 0, 255, 64};
  auto image = LoadBytes(dir, "grey.png", MakePng(s));
  ASSERT_TRUE(image->valid);
  EXPECT_EQ(image->format, 9);
  EXPECT_EQ(image->bytesPerPixel, 1);
  EXPECT_EQ(image->palette, nullptr);
  // 255 * (128 / 255) ^ (1 / (0.45 * 1.7)) is 103.6, rounded to 104. The samples 0 and 255 stay
  // put, as they do under any such curve.
  EXPECT_EQ(image->pixels[0], 104);
  EXPECT_EQ(image->pixels[1], 0);
  EXPECT_EQ(image->pixels[2], 255);
  // A file gamma that cancels the screen's leaves samples as they are.
  s.gamma = 1 / 1.7;
  image = LoadBytes(dir, "linear.png", MakePng(s));
  EXPECT_EQ(image->pixels[0], 128);
}

// Gives each layout a file gamma of 1 / 1.7, so the correction has an exponent of 1 and the
// expected bytes can be read straight from the rows or the palette.
TEST(Png, ColourLayoutsArriveAsBgra) {
  ScratchDir dir;
  struct Case {
    const char* name;
    PngLayout layout;
    std::vector<uint8_t> expected;  // B, G, R, A (or grey) of the first pixels, gamma 1
    int format;
  };
  PngLayout palette;
  palette.colourType = PNG_COLOR_TYPE_PALETTE;
  palette.w = 3;
  palette.h = 1;
  palette.rows = {0, 1, 2};
  palette.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
  // Two alpha values for three colours: the PNG format makes entries past the end of the list
  // opaque, so the third pixel is expected with 255.
  palette.trnsAlpha = {255, 0};
  PngLayout rgb;
  rgb.colourType = PNG_COLOR_TYPE_RGB;
  rgb.w = 1;
  rgb.h = 1;
  rgb.rows = {1, 2, 3};
  PngLayout rgba = rgb;
  rgba.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  rgba.rows = {1, 2, 3, 4};
  PngLayout rgb16 = rgb;
  rgb16.depth = 16;
  // The red sample is 0x01FF and is expected as 1. Rounding to 8 bits would give 2, so this value
  // tells dropping the low byte from rounding.
  rgb16.rows = {1, 0xFF, 2, 0, 3, 0};
  PngLayout greyAlpha = rgb;
  greyAlpha.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
  greyAlpha.rows = {7, 99};
  PngLayout greyTrns;
  greyTrns.w = 2;
  greyTrns.h = 1;
  greyTrns.rows = {5, 6};
  greyTrns.greyTrns = true;
  // Grey 6 is the transparent value. The pixel keeps its 6 in B, G and R and only its alpha
  // becomes 0, and the file arrives in format 32 instead of the 9 of plain grey.
  greyTrns.greyTrnsValue = 6;
  PngLayout bits;
  bits.w = 10;
  bits.h = 1;
  bits.depth = 1;
  // Ten pixels take the first byte and the top two bits of the second; the last six bits are
  // padding. A set bit widens to 255 and a clear one to 0.
  bits.rows = {0b10110000, 0b01000000};
  const Case cases[] = {
      {"palette with transparency", palette, {30, 20, 10, 255, 60, 50, 40, 0, 90, 80, 70, 255}, 32},
      {"rgb", rgb, {3, 2, 1, 255}, 32},
      {"rgba", rgba, {3, 2, 1, 4}, 32},
      {"rgb 16-bit", rgb16, {3, 2, 1, 255}, 32},
      {"grey with alpha", greyAlpha, {7, 7, 7, 99}, 32},
      {"grey with transparency", greyTrns, {5, 5, 5, 255, 6, 6, 6, 0}, 32},
      {"1-bit grey", bits, {255, 0, 255, 255, 0, 0, 0, 0, 0, 255}, 9},
  };
  // Takes a copy of each case, since the table is const and the gamma is filled in here.
  for (Case c : cases) {
    c.layout.gamma = 1 / 1.7;
    auto image = LoadBytes(dir, "layout.png", MakePng(c.layout));
    ASSERT_TRUE(image->valid) << c.name;
    EXPECT_EQ(image->format, c.format) << c.name;
    EXPECT_EQ(image->bytesPerPixel, c.format == 32 ? 4 : 1) << c.name;
    EXPECT_EQ(std::vector<uint8_t>(image->pixels, image->pixels + c.expected.size()), c.expected) << c.name;
  }
}

TEST(Png, OptionsAndBrokenFiles) {
  ScratchDir dir;
  PngLayout s;
  s.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  s.w = s.h = 1;
  s.rows = {0, 0, 0, 0};
  s.gamma = 1 / 1.7;
  const std::vector<uint8_t> file = MakePng(s);
  PngOptions options;
  // The pixel in the file is fully transparent, so what comes out is the background alone, opaque:
  // B 255, G 0, R 255, A 255.
  options.backgroundRed = 1.0f;
  options.backgroundBlue = 2.0f;  // clamped to 1
  auto image = LoadBytes(dir, "bg.png", file, &options);
  ASSERT_TRUE(image->valid);
  EXPECT_EQ(std::vector<uint8_t>(image->pixels, image->pixels + 4), (std::vector<uint8_t>{255, 0, 255, 255}));
  PngOptions wrong;
  // The options carry their own size as a check on the caller's structure; with 20 in it the load
  // is refused although the file itself is good.
  wrong.size = 20;
  EXPECT_FALSE(LoadBytes(dir, "bg.png", file, &wrong)->valid);

  testing::internal::CaptureStderr();
  std::vector<uint8_t> crc = file;
  // The signature takes 8 bytes, IHDR's length and type 8 more and its data 13, so its CRC
  // occupies bytes 29 to 32 and this changes the second of them.
  crc[30] ^= 0xFF;  // inside IHDR: a critical chunk's CRC fails
  auto broken = LoadBytes(dir, "crc.png", crc);
  // The last 20 bytes are the 12 of IEND, the 4 of the image data's CRC and the Adler-32 that
  // closes the compressed stream.
  std::vector<uint8_t> cut(file.begin(), file.end() - 20);
  auto truncated = LoadBytes(dir, "cut.png", cut);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(broken->error, IMAGE_LOAD_FAILED);
  EXPECT_EQ(truncated->error, IMAGE_LOAD_FAILED);
}

TEST(Png, AChunkClaimingHundredsOfMegabytesIsRefusedUnread) {
  // A valid header, then a text chunk whose length says 436 MB in a file of
  // a few bytes: libpng would allocate the whole length before reading it.
  PngLayout s;
  s.colourType = PNG_COLOR_TYPE_RGB;
  s.w = s.h = 1;
  s.rows = {0, 0, 0};
  std::vector<uint8_t> file = MakePng(s);
  // 8 bytes of signature plus 4 + 4 + 13 + 4 for IHDR make 33.
  file.resize(33);  // signature and IHDR
  const uint8_t chunk[] = {0x1A, 0x09, 0x00, 0xE8, 't', 'E', 'X', 't', 'k', 'e', 'y', 0, 'v'};
  file.insert(file.end(), std::begin(chunk), std::end(chunk));
  const PngOptions options;
  EXPECT_EQ(PngDecodeMemory(&options, file.data(), file.size()), 0);
  // A chunk that fits decodes as before, whatever follows IEND.
  std::vector<uint8_t> good = MakePng(s);
  // Read as a chunk length these four bytes would be far too large, so the decode succeeds only if
  // nothing after IEND is taken for a chunk.
  good.insert(good.end(), {0xFF, 0xFF, 0xFF, 0xFF, 'j', 'u', 'n', 'k'});
  EXPECT_EQ(PngDecodeMemory(&options, good.data(), good.size()), 1);
}

// Rows of a w x h picture with `channels` samples a pixel: gradients with
// noise on top, so every sample value and every row filter occurs.
std::vector<uint8_t> NoisyRows(int w, int h, int channels) {
  std::vector<uint8_t> rows(static_cast<size_t>(w) * h * channels);
  uint32_t noise = 7;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < channels; ++c) {
        noise = noise * 1103515245u + 12345u;
        // Each channel has a gradient of its own: the first rises across, the second down, the
        // third along the diagonal with a wrap at 256, and the fourth falls from 255. A mix-up of
        // channels therefore shows in the pixels.
        const int base = c == 0 ? x * 255 / w : c == 1 ? y * 255 / h : c == 2 ? (x + y) & 255 : 255 - x % 256;
        // Rows 3, 10, 17 and so on are pure noise. Elsewhere the noise adds -8 to +7, which can
        // leave the byte range at the ends of a gradient, so the result is clamped before it is
        // stored.
        const int value = y % 7 == 3 ? static_cast<int>(noise >> 24) : base + static_cast<int>((noise >> 16) & 15) - 8;
        rows[(static_cast<size_t>(y) * w + x) * channels + c] = static_cast<uint8_t>(std::clamp(value, 0, 255));
      }
    }
  }
  return rows;
}

// A read position in a file held in memory. It doesn't own the vector, which must outlive the
// libpng read struct that uses it.
struct LibpngRead {
  const std::vector<uint8_t>* file;
  size_t at;
};

void ReadLibpng(png_structp png, png_bytep out, size_t n) {
  auto* in = static_cast<LibpngRead*>(png_get_io_ptr(png));
  // `at` never passes the end, so the subtraction can't wrap. png_error doesn't return; it ends in
  // the jump back to LibpngTransformed, and the copy below is not reached for a short file.
  if (n > in->file->size() - in->at) png_error(png, "short");
  std::memcpy(out, in->file->data() + in->at, n);
  in->at += n;
}

// Replaces libpng's own handler, which would print to stderr. libpng requires an error handler not
// to return, hence the jump.
void LibpngSilentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// The error pointer given to png_create_read_struct is the counter, which is why LibpngTransformed
// passes a local one when the caller wants no count.
void LibpngCountWarning(png_structp png, png_const_charp) { ++*static_cast<int*>(png_get_error_ptr(png)); }

// libpng's own decoding of a plain 8-bit file through its transforms: gamma
// (file gamma 0.45 when none is stored), B, G, R order and an opaque fourth
// byte after three colour samples. Empty on failure; nothing printed, the
// warnings counted.
std::vector<uint8_t> LibpngTransformed(const std::vector<uint8_t>& file, double screenGamma, int* warnings = nullptr) {
  LibpngRead in{&file, 0};
  int ignored = 0;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, warnings ? warnings : &ignored, LibpngSilentError,
                                           LibpngCountWarning);
  png_infop info = png_create_info_struct(png);
  // Declared ahead of setjmp, because in C++ it is undefined to jump back out of the scope of an
  // object whose destructor would have to run.
  std::vector<uint8_t> pixels;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
  }
  png_set_read_fn(png, &in, ReadLibpng);
  png_read_info(png, info);
  double fileGamma = 0.45;
  // png_get_gAMA returns zero if the file has no gAMA chunk, and 0.45 then takes its place, the
  // value the decoder under test is expected to assume.
  if (!png_get_gAMA(png, info, &fileGamma)) fileGamma = 0.45;
  png_set_gamma(png, screenGamma, fileGamma);
  png_set_bgr(png);
  if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  // Has to come after the transforms and before the row length is asked for: the filler turns an
  // RGB row of 640 pixels from 1920 bytes into 2560, and the buffer is sized from the updated
  // figure.
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  pixels.resize(rowBytes * h);
  for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, pixels.data() + rowBytes * y, nullptr);
  // Reads the chunks behind the picture too, so an error there also makes the result empty and a
  // warning there is counted.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return pixels;
}

// Runs three sizes, three colour types, four file gammas and four screen gammas, 144 decodes in
// all, and demands equality to the byte, with no tolerance for rounding.
TEST(Png, PlainFilesGiveLibpngsOwnTransformedPixels) {
  struct Size {
    int w, h;
  };
  struct Colour {
    int type, channels;
  };
  const double fileGammas[] = {0, 0.45455, 1 / 1.7, 1.0};  // 0: no gAMA chunk
  const float screenGammas[] = {0.0f, 1.0f, 2.2f, 2.8f};   // 0: the default 1.7
  for (Size size : {Size{256, 256}, Size{640, 480}, Size{37, 5}}) {
    for (Colour colour : {Colour{PNG_COLOR_TYPE_GRAY, 1}, Colour{PNG_COLOR_TYPE_RGB, 3},
                          Colour{PNG_COLOR_TYPE_RGB_ALPHA, 4}}) {
      PngLayout layout;
      layout.w = size.w;
      layout.h = size.h;
      layout.colourType = colour.type;
      layout.rows = NoisyRows(size.w, size.h, colour.channels);
      for (double fileGamma : fileGammas) {
        layout.gamma = fileGamma;
        const std::vector<uint8_t> file = MakePng(layout);
        for (float screenGamma : screenGammas) {
          const std::string name = std::to_string(size.w) + "x" + std::to_string(size.h) + " type " +
                                   std::to_string(colour.type) + " file gamma " + std::to_string(fileGamma) +
                                   " screen gamma " + std::to_string(screenGamma);
          // Our decoder takes 0 as a request for its default. libpng knows no such rule, so it is
          // told 1.7 outright.
          const std::vector<uint8_t> expected = LibpngTransformed(file, screenGamma == 0.0f ? 1.7 : screenGamma);
          ASSERT_FALSE(expected.empty()) << name;
          PngOptions options;
          options.screenGamma = screenGamma;
          ASSERT_EQ(PngDecodeMemory(&options, file.data(), file.size()), 1) << name;
          EXPECT_EQ(PngResultWidth(), size.w) << name;
          EXPECT_EQ(PngResultHeight(), size.h) << name;
          EXPECT_EQ(PngResultFormat(), colour.channels == 1 ? 9 : 32) << name;
          EXPECT_EQ(PngResultWarnings(), 0) << name;
          const uint8_t* got = PngResultPixels();
          // The index of the first byte that differs, or the full size if none does. In that
          // second case got[differ] would lie past the end, but the message is evaluated only when
          // the assertion fails.
          const size_t differ = static_cast<size_t>(std::mismatch(expected.begin(), expected.end(), got).first -
                                                    expected.begin());
          ASSERT_EQ(differ, expected.size()) << name << ": byte " << differ << " is " << int{got[differ]}
                                             << ", libpng gives " << int{expected[differ]};
        }
      }
    }
  }
}

// Reads the big-endian length at `at`, which must be the start of a chunk: bytes 0, 0, 1, 0 give
// 256. Widening to size_t first keeps a top byte of 0x80 or more from being shifted into an int's
// sign bit.
size_t ChunkLength(const std::vector<uint8_t>& file, size_t at) {
  return size_t{file[at]} << 24 | size_t{file[at + 1]} << 16 | size_t{file[at + 2]} << 8 | file[at + 3];
}

// Offsets (of the length field) of every chunk of this type.
std::vector<size_t> FindChunks(const std::vector<uint8_t>& file, const char* type) {
  std::vector<size_t> found;
  // Starts behind the 8-byte signature. A chunk takes 12 bytes beside its data: length, type and
  // CRC. A length that points past the end of the file ends the walk.
  for (size_t at = 8; at + 12 <= file.size(); at += 12 + ChunkLength(file, at)) {
    if (std::memcmp(file.data() + at + 4, type, 4) == 0) found.push_back(at);
  }
  return found;
}

// Recomputes the CRC of the chunk at `at` after its bytes were changed.
void FixCrc(std::vector<uint8_t>& file, size_t at) {
  // The CRC covers type and data but not the length field, hence length + 4 bytes from at + 4. The
  // length is read from the file, so it must be right before this is called.
  const size_t length = ChunkLength(file, at);
  const uLong crc = crc32(0, file.data() + at + 4, static_cast<uInt>(length + 4));
  for (int i = 0; i < 4; ++i) file[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

TEST(Png, BrokenImageDataFailsPartWayThroughThePicture) {
  PngLayout layout;
  layout.w = layout.h = 256;
  layout.colourType = PNG_COLOR_TYPE_RGB;
  layout.rows = NoisyRows(256, 256, 3);
  const std::vector<uint8_t> good = MakePng(layout);
  const std::vector<size_t> idats = FindChunks(good, "IDAT");
  ASSERT_FALSE(idats.empty());
  const size_t idat = idats.front(), idatLength = ChunkLength(good, idat);
  ASSERT_GT(idatLength, 1000u);

  std::vector<uint8_t> badCrc = good;  // a byte of image data changed, CRC left as it was
  // Lands in the middle of the chunk's data, so the picture has been partly decoded by the time
  // the mismatch can be noticed.
  badCrc[idat + 8 + idatLength / 2] ^= 0x10;
  std::vector<uint8_t> badBlock = good;  // the first deflate block claims the reserved type
  // The IDAT's data starts at idat + 8 with the two bytes of the zlib header, so the first deflate
  // block begins at idat + 10. Its bits 1 and 2 hold the block type, and 0x06 sets both. The CRC
  // is then mended so that it is not what fails.
  badBlock[idat + 10] |= 0x06;
  FixCrc(badBlock, idat);
  std::vector<uint8_t> badAdler = good;  // the stream's closing Adler-32, CRC mended
  // The writer may split the stream over several IDATs; the Adler-32 comes at its very end, so it
  // is sought in the last one.
  const size_t lastIdat = idats.back();
  badAdler[lastIdat + 8 + ChunkLength(good, lastIdat) - 1] ^= 0x01;
  FixCrc(badAdler, lastIdat);
  std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(idat + idatLength / 2));
  PngLayout half = layout;  // half the rows, the header saying all of them
  half.h = 128;
  half.rows.resize(half.rows.size() / 2);
  std::vector<uint8_t> shortRows = MakePng(half);
  // IHDR's data begins at offset 16 and the height fills bytes 20 to 23. Setting bytes 22 and 23
  // to 1 and 0 turns 0x0080 into 0x0100, and FixCrc at 8 mends the header chunk.
  shortRows[16 + 6] = 1;  // IHDR height 128 -> 256
  shortRows[16 + 7] = 0;
  FixCrc(shortRows, 8);
  struct Case {
    const char* name;
    const std::vector<uint8_t>& file;
  };
  testing::internal::CaptureStderr();
  for (const Case& c : {Case{"image data CRC", badCrc}, Case{"reserved block type", badBlock},
                        Case{"image data Adler-32", badAdler}, Case{"file cut inside the image data", cut},
                        Case{"fewer rows than the header", shortRows}}) {
    const PngOptions options;
    EXPECT_EQ(PngDecodeMemory(&options, c.file.data(), c.file.size()), 0) << c.name;
    // A failed decode must not leave rows decoded before the error, or the result of an earlier
    // file, where a caller could pick them up.
    EXPECT_EQ(PngResultPixels(), nullptr) << c.name;
    EXPECT_EQ(PngResultWidth(), 0) << c.name;
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const PngOptions options;
  // The untouched file still decodes after five failures, so none of them leaves the decoder in a
  // state that spoils the next call.
  EXPECT_EQ(PngDecodeMemory(&options, good.data(), good.size()), 1);
}

// A file as its chunks, to be cut and joined again.
struct PngChunk {
  // Length and CRC are not kept, since JoinChunks works them out. A test can therefore change
  // `data` freely, and sets wrongCrc when the CRC is to be the fault.
  std::string type;
  std::vector<uint8_t> data;
  bool wrongCrc = false;
};

// Drops the signature and the CRCs. The file must consist of whole chunks, as MakePng writes them,
// because the data is copied by the length each chunk states.
std::vector<PngChunk> SplitChunks(const std::vector<uint8_t>& file) {
  std::vector<PngChunk> chunks;
  for (size_t at = 8; at + 12 <= file.size(); at += 12 + ChunkLength(file, at)) {
    const auto data = file.begin() + static_cast<std::ptrdiff_t>(at + 8);
    chunks.push_back({std::string(file.begin() + static_cast<std::ptrdiff_t>(at + 4), data),
                      std::vector<uint8_t>(data, data + static_cast<std::ptrdiff_t>(ChunkLength(file, at)))});
  }
  return chunks;
}

std::vector<uint8_t> JoinChunks(const std::vector<PngChunk>& chunks) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const PngChunk& c : chunks) {
    const size_t at = out.size();
    out.resize(at + 12 + c.data.size());
    // The length goes in first, since FixCrc reads it back from the bytes to find the end of the
    // data.
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(c.data.size() >> (24 - 8 * i));
    std::memcpy(&out[at + 4], c.type.data(), 4);
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!c.data.empty()) std::memcpy(&out[at + 8], c.data.data(), c.data.size());
    FixCrc(out, at);
    // Done after FixCrc, which would otherwise repair the damage. One flipped bit is enough for a
    // mismatch.
    if (c.wrongCrc) out[out.size() - 1] ^= 0x01;
  }
  return out;
}

// The image data of the chunks joined into the one zlib stream it is.
std::vector<uint8_t> ImageStream(const std::vector<PngChunk>& chunks) {
  std::vector<uint8_t> stream;
  for (const PngChunk& c : chunks) {
    if (c.type == "IDAT") stream.insert(stream.end(), c.data.begin(), c.data.end());
  }
  return stream;
}

// The chunks with their image data replaced by `stream`, cut into IDATs of
// `piece` bytes (0: one IDAT), in the place of the first IDAT.
std::vector<PngChunk> WithImageData(const std::vector<PngChunk>& chunks, const std::vector<uint8_t>& stream,
                                    size_t piece = 0) {
  std::vector<PngChunk> out;
  for (const PngChunk& c : chunks) {
    if (c.type != "IDAT") {
      out.push_back(c);
    } else if (out.empty() || out.back().type != "IDAT") {
      // With a piece of 64 a stream of 150 bytes becomes chunks of 64, 64 and 22. For an empty
      // stream the loop doesn't run, so the step of 0 does no harm.
      const size_t step = piece == 0 ? stream.size() : piece;
      for (size_t at = 0; at < stream.size(); at += step) {
        const auto begin = stream.begin() + static_cast<std::ptrdiff_t>(at);
        out.push_back({"IDAT", std::vector<uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(
                                                                       std::min(step, stream.size() - at)))});
      }
    }
  }
  return out;
}

// `size` is the most the caller expects. If the stream holds more, uncompress reports an error and
// the expectation fails; if it holds less, the result is cut to the true length.
std::vector<uint8_t> Inflated(const std::vector<uint8_t>& stream, size_t size) {
  std::vector<uint8_t> raw(size);
  uLongf length = size;
  EXPECT_EQ(uncompress(raw.data(), &length, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
  raw.resize(length);
  return raw;
}

std::vector<uint8_t> Deflated(const std::vector<uint8_t>& raw) {
  // compressBound gives the worst case for this input, so the buffer is large enough for compress,
  // which then sets `size` to the length really used.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> stream(size);
  compress(stream.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
  stream.resize(size);
  return stream;
}

// Where the chunk of this type is, end() if none.
std::vector<PngChunk>::iterator Find(std::vector<PngChunk>& chunks, const char* type) {
  return std::find_if(chunks.begin(), chunks.end(), [&](const PngChunk& c) { return c.type == type; });
}

// Our decode of the file against libpng's: both fail, or both give the same
// pixels and the same warning count; nothing printed either way.
void ExpectDecodedAsLibpng(const std::vector<uint8_t>& file, const std::string& name) {
  // Runs the whole file through libpng first, and an empty result stands for its refusal. Only our
  // own decode falls within the stderr capture.
  int libpngWarnings = 0;
  const std::vector<uint8_t> expected = LibpngTransformed(file, 1.7, &libpngWarnings);
  const PngOptions options;
  testing::internal::CaptureStderr();
  const int ok = PngDecodeMemory(&options, file.data(), file.size());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
  ASSERT_EQ(ok, expected.empty() ? 0 : 1) << name;
  if (!ok) {
    EXPECT_EQ(PngResultPixels(), nullptr) << name;
    return;
  }
  EXPECT_EQ(PngResultWarnings(), libpngWarnings) << name;
  // The byte counts must match before the pixels are compared, because std::equal reads as many
  // bytes from our buffer as libpng's result has.
  const size_t bytes = static_cast<size_t>(PngResultWidth()) * PngResultHeight() * PngResultBytesPerPixel();
  ASSERT_EQ(bytes, expected.size()) << name;
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), PngResultPixels())) << name;
}

TEST(Png, EveryRowFilterIsUndoneAsLibpngDoesIt) {
  struct Colour {
    int type, channels;
  };
  // Pairs libpng's mask for choosing a filter with the byte that the filter leaves at the start of
  // a row.
  const std::pair<int, int> filters[] = {{PNG_FILTER_NONE, 0}, {PNG_FILTER_SUB, 1},   {PNG_FILTER_UP, 2},
                                         {PNG_FILTER_AVG, 3},  {PNG_FILTER_PAETH, 4}};
  for (Colour colour : {Colour{PNG_COLOR_TYPE_GRAY, 1}, Colour{PNG_COLOR_TYPE_RGB, 3},
                        Colour{PNG_COLOR_TYPE_RGB_ALPHA, 4}}) {
    for (auto [w, h] : {std::pair{37, 9}, std::pair{2, 4}}) {
      for (auto [filter, code] : filters) {
        PngLayout layout;
        layout.w = w;
        layout.h = h;
        layout.colourType = colour.type;
        layout.rows = NoisyRows(w, h, colour.channels);
        layout.filters = filter;
        const std::vector<uint8_t> file = MakePng(layout);
        const std::string name = "type " + std::to_string(colour.type) + " width " + std::to_string(w) +
                                 " filter " + std::to_string(code);
        // The writer really used that filter on every row.
        const size_t stride = static_cast<size_t>(w * colour.channels) + 1;
        const std::vector<uint8_t> raw = Inflated(ImageStream(SplitChunks(file)), stride * h);
        ASSERT_EQ(raw.size(), stride * h) << name;
        for (int y = 0; y < h; ++y) ASSERT_EQ(raw[stride * y], code) << name << " row " << y;
        ExpectDecodedAsLibpng(file, name);
      }
    }
  }
}

TEST(Png, OddImageDataIsDecidedAsLibpngDecidesIt) {
  PngLayout layout;
  layout.w = 40;
  layout.h = 12;
  layout.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  layout.rows = NoisyRows(40, 12, 4);
  const std::vector<PngChunk> base = SplitChunks(MakePng(layout));
  const std::vector<uint8_t> stream = ImageStream(base);
  const size_t stride = 40 * 4 + 1;
  ASSERT_GT(stream.size(), 200u);

  std::vector<PngChunk> bytes = WithImageData(base, stream, 1);  // one-byte IDATs, empty ones among them
  bytes.insert(Find(bytes, "IDAT"), PngChunk{"IDAT", {}});
  // Find stops at the empty IDAT just inserted in front, so half the stream's length further on
  // lies in the middle of the one-byte chunks.
  bytes.insert(Find(bytes, "IDAT") + static_cast<std::ptrdiff_t>(stream.size() / 2), PngChunk{"IDAT", {}});
  // The Adler-32 is the stream's last 4 bytes, so a piece 4 bytes shorter than the stream leaves
  // it alone in a second IDAT.
  std::vector<PngChunk> checksumApart = WithImageData(base, stream, stream.size() - 4);
  std::vector<PngChunk> tailInChunk = WithImageData(base, stream);
  // The 16 extra bytes follow the finished zlib stream inside the same chunk. JoinChunks computes
  // the CRC over them as well, so the chunk itself is sound.
  Find(tailInChunk, "IDAT")->data.insert(Find(tailInChunk, "IDAT")->data.end(), 16, 0xAB);
  std::vector<PngChunk> idatAfterEnd = WithImageData(base, stream);
  idatAfterEnd.insert(Find(idatAfterEnd, "IEND"), PngChunk{"IDAT", std::vector<uint8_t>(10, 0x55)});
  std::vector<PngChunk> emptyIdatAfterEnd = WithImageData(base, stream);
  emptyIdatAfterEnd.insert(Find(emptyIdatAfterEnd, "IEND"), PngChunk{"IDAT", {}});

  std::vector<uint8_t> raw = Inflated(stream, stride * 12);
  std::vector<uint8_t> extraRows = raw;  // three rows more than the header says
  extraRows.insert(extraRows.end(), raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(stride * 3));
  const std::vector<PngChunk> tooMuch = WithImageData(base, Deflated(extraRows), 64);
  std::vector<uint8_t> brokenSurplus = Deflated(extraRows);  // the surplus' checksum wrong too
  brokenSurplus.back() ^= 0x01;
  std::vector<uint8_t> oneByteMore = raw;
  oneByteMore.push_back(0);
  std::vector<uint8_t> badFilter = raw;
  // Offset 161 * 5 is the filter byte of row 5. The filters defined for PNG are 0 to 4, so 5 is
  // the first value outside them.
  badFilter[stride * 5] = 5;

  const std::vector<PngChunk> plain = WithImageData(base, stream);
  // Works on a copy of `plain`, so the cases built with it don't affect each other.
  auto after = [&](PngChunk chunk) {  // a chunk before IEND
    std::vector<PngChunk> c = plain;
    c.insert(Find(c, "IEND"), chunk);
    return c;
  };
  std::vector<PngChunk> iendCrc = plain, iendData = plain, noIend = plain, textBetween = WithImageData(base, stream, 50);
  Find(iendCrc, "IEND")->wrongCrc = true;
  Find(iendData, "IEND")->data = {1, 2, 3};
  noIend.pop_back();
  // Puts the text chunk behind the first 50-byte IDAT and so breaks the run of IDATs, which PNG
  // wants to be consecutive.
  textBetween.insert(Find(textBetween, "IDAT") + 1, PngChunk{"tEXt", {'k', 0, 'v'}});

  struct Case {
    const char* name;
    std::vector<PngChunk> chunks;
  };
  // The case of a chunk type's first letter matters in these rows: prVt is ancillary and may be
  // skipped by a reader that doesn't know it, while PRVT is critical.
  const Case cases[] = {
      {"one-byte IDATs with empty ones first and in the middle", bytes},
      {"IDATs of 64 bytes", WithImageData(base, stream, 64)},
      {"the Adler-32 in an IDAT of its own", checksumApart},
      {"compressed data after the stream in its IDAT", tailInChunk},
      {"an IDAT after the end of the stream", idatAfterEnd},
      {"an empty IDAT after the end of the stream", emptyIdatAfterEnd},
      {"three rows more than the header", tooMuch},
      {"surplus rows with a wrong Adler-32", WithImageData(base, brokenSurplus, 64)},
      {"one byte more than the header", WithImageData(base, Deflated(oneByteMore))},
      {"a filter type of 5", WithImageData(base, Deflated(badFilter), 100)},
      {"a text chunk between the IDATs", textBetween},
      {"an ancillary chunk with a wrong CRC after the image data", after(PngChunk{"prVt", {1, 2}, true})},
      {"a critical chunk with a wrong CRC after the image data", after(PngChunk{"PRVT", {1, 2}, true})},
      {"an unknown critical chunk after the image data", after(PngChunk{"PRVT", {1, 2}})},
      {"an IHDR after the image data", after(base.front())},
      {"a chunk type with a digit after the image data", after(PngChunk{"pr5t", {}})},
      {"a chunk longer than libpng allows after the image data", after(PngChunk{"prVt", std::vector<uint8_t>(8000001)})},
      {"an IEND with a wrong CRC", iendCrc},
      {"an IEND with data", iendData},
      {"no IEND", noIend},
  };
  for (const Case& c : cases) ExpectDecodedAsLibpng(JoinChunks(c.chunks), c.name);

  // A wrong Adler-32 fails the decode in an IDAT of its own too, where
  // libpng, having all its rows already, would only count a warning.
  checksumApart[checksumApart.size() - 2].data[3] ^= 0x01;
  // The chunk changed is the last but one, the 4-byte IDAT in front of IEND, and its CRC is
  // computed afresh here, so the Adler-32 is the single fault.
  const std::vector<uint8_t> file = JoinChunks(checksumApart);
  const PngOptions options;
  EXPECT_EQ(PngDecodeMemory(&options, file.data(), file.size()), 0);
  EXPECT_FALSE(LibpngTransformed(file, 1.7).empty());
}

// B, G, R pixels of a smooth w x h picture.
std::vector<uint8_t> Smooth(int w, int h) {
  std::vector<uint8_t> bgr(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &bgr[(static_cast<size_t>(y) * w + x) * 3];
      // Blue rises by 4 a column and green by 4 a row. Up to 64 pixels that stays within a byte
      // (63 * 4 = 252); larger pictures wrap and get a sharp edge every 64 pixels.
      p[0] = static_cast<uint8_t>(x * 4);
      p[1] = static_cast<uint8_t>(y * 4);
      p[2] = 200;
    }
  }
  return bgr;
}

TEST(Jpeg, WritesBgrAndReadsItBack) {
  ScratchDir dir;
  const std::vector<uint8_t> bgr = Smooth(48, 32);
  ASSERT_EQ(JpegWriteFile(dir.File("a.jpg").c_str(), 100, bgr.data(), 48, 32), 1);
  Image image;
  ASSERT_EQ(image.Load(dir.File("a.jpg").c_str()), 1);
  EXPECT_EQ(image.format, 24);
  EXPECT_EQ(image.bytesPerPixel, 3);
  EXPECT_EQ(image.palette, nullptr);
  int worst = 0;
  // JPEG is lossy even at quality 100, so the largest difference of any sample is bounded instead
  // of asking for equality. Swapped red and blue would go far beyond 6, since red is 200
  // throughout and blue starts at 0.
  for (size_t i = 0; i < bgr.size(); ++i) worst = std::max(worst, std::abs(image.pixels[i] - bgr[i]));
  EXPECT_LE(worst, 6);
  EXPECT_EQ(JpegWriteFile(dir.File("no/such/dir.jpg").c_str(), 100, bgr.data(), 48, 32), 0);
}

TEST(Jpeg, HalfAFileStillLoadsWithWarnings) {
  ScratchDir dir;
  const std::vector<uint8_t> bgr = Smooth(64, 64);
  ASSERT_EQ(JpegWriteFile(dir.File("full.jpg").c_str(), 100, bgr.data(), 64, 64), 1);
  std::vector<uint8_t> file = ReadFile(dir.File("full.jpg"));
  file.resize(file.size() / 2);
  JpegOptions options;
  testing::internal::CaptureStderr();
  auto image = LoadBytes(dir, "half.jpeg", file, &options);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(image->valid);
  EXPECT_EQ(image->width, 64);
  // The loader writes `warnings` and `scale` back into the caller's options, which is how a caller
  // learns that a picture which loaded was cut short.
  EXPECT_GE(options.warnings, 1);
  EXPECT_EQ(options.scale, 1);
  // The top rows came before the cut.
  EXPECT_LE(std::abs(image->pixels[0] - bgr[0]) + std::abs(image->pixels[2] - bgr[2]), 8);
  // Only a header, or nothing that is a JPEG at all, fails without a word.
  testing::internal::CaptureStderr();
  file.resize(40);
  EXPECT_FALSE(LoadBytes(dir, "header.jpg", file)->valid);
  EXPECT_FALSE(LoadBytes(dir, "text.jpg", {'h', 'e', 'l', 'l', 'o'})->valid);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Jpeg, SizeModesAndGreyFiles) {
  ScratchDir dir;
  const std::vector<uint8_t> bgr = Smooth(256, 256);
  ASSERT_EQ(JpegWriteFile(dir.File("big.jpg").c_str(), 90, bgr.data(), 256, 256), 1);
  struct Case {
    int mode, limitKb, scale;
  };
  // 256 * 256 * 3 bytes = 192 KB: a 100 KB budget gives e = 1, 24 KB gives e = 8 -> 8.
  for (Case c : {Case{kJpegModeFull, 0, 1}, Case{kJpegModeLimited, 100, 2}, Case{kJpegModeLimited, 1, 8},
                 Case{kJpegModeLimited, 1000, 1}, Case{kJpegModeEighth, 0, 8}}) {
    JpegOptions options;
    options.mode = c.mode;
    options.limitKb = c.limitKb;
    Image image;
    ASSERT_EQ(image.LoadWithOptions(dir.File("big.jpg").c_str(), &options), 1);
    // The 1 KB row shows that 8 is as far as the reduction goes: 32 * 32 * 3 bytes are 3 KB, still
    // over the limit, and the load succeeds. At 100 KB a scale of 2 is enough, as 128 * 128 * 3
    // bytes are 48 KB.
    EXPECT_EQ(options.scale, c.scale) << c.mode << " " << c.limitKb;
    EXPECT_EQ(image.width, 256 / c.scale);
  }
  JpegOptions wrong;
  wrong.size = 24;
  Image refused;
  EXPECT_EQ(refused.LoadWithOptions(dir.File("big.jpg").c_str(), &wrong), 0);

  ASSERT_TRUE(RunShell("convert -size 16x8 gradient:black-white -colorspace Gray -type Grayscale jpg:" +
                       dir.File("grey.jpg")));
  Image grey;
  ASSERT_EQ(grey.Load(dir.File("grey.jpg").c_str()), 1);
  // A file with a single component still arrives with three bytes a pixel, so callers need no
  // separate path for grey JPEGs.
  EXPECT_EQ(grey.format, 24);
  for (int i = 0; i < grey.pixelCount; ++i) {
    EXPECT_EQ(grey.pixels[i * 3], grey.pixels[i * 3 + 1]);
    EXPECT_EQ(grey.pixels[i * 3], grey.pixels[i * 3 + 2]);
  }
}

TEST(Jpeg, SavingAnotherFormatWritesAConvertedClone) {
  ScratchDir dir;
  Image image(8, 8, IMG_RGB565);
  for (int i = 0; i < 64; ++i) {
    // The low byte comes first and blue has the low five bits, so 0x1F, 0x00 is full blue with no
    // red or green.
    image.pixels[i * 2] = 0x1F;  // blue
    image.pixels[i * 2 + 1] = 0;
  }
  ASSERT_EQ(image.Save(dir.File("shot.jpg").c_str()), 1);
  // The image in memory must keep its format and its bytes, because the conversion for JPEG is
  // done on a clone.
  EXPECT_EQ(image.format, IMG_RGB565);
  EXPECT_EQ(image.pixels[0], 0x1F);
  Image back;
  ASSERT_EQ(back.Load(dir.File("shot.jpg").c_str()), 1);
  // The loaded picture is in B, G, R order, so index 0 is blue and 2 is red. The bounds leave room
  // for JPEG's loss.
  EXPECT_GE(back.pixels[0], 240);  // blue
  EXPECT_LE(back.pixels[2], 12);   // red
}

}  // namespace
