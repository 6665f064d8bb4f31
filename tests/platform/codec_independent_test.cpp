// Decodes pictures that netpbm and ImageMagick wrote from pixels made here,
// and compares every pixel with what those programs were given (or, for
// lossy and hold-and-modify files, with their own decoding).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/codecs/bmp.h"
#include "platform/codecs/gif.h"
#include "platform/codecs/ilbm.h"
#include "platform/codecs/jpeg.h"
#include "platform/codecs/pcx.h"
#include "platform/codecs/png.h"
#include "platform/codecs/ppm.h"
#include "platform/codecs/sun_raster.h"
#include "platform/codecs/tga.h"
#include "tests/platform/codec_test_files.h"

using namespace codec_test;

namespace {

using Decoder = bool (*)(const uint8_t*, size_t, DecodedImage&);

// Fits the PNG decoder to the Decoder signature. PngDecodeMemory leaves its result behind for the
// PngResult functions, so they must be read before another decode, and PngTakeResultPixels then
// hands the buffer to `out`. The default options mean a screen gamma of 1.7, which PngGamma below
// relies on.
bool DecodePng(const uint8_t* data, size_t size, DecodedImage& out) {
  const PngOptions options;
  if (!PngDecodeMemory(&options, data, size)) return false;
  out.width = PngResultWidth();
  out.height = PngResultHeight();
  out.format = PngResultFormat();
  out.bytesPerPixel = PngResultBytesPerPixel();
  out.pixels = PngTakeResultPixels();
  return true;
}

// Does the same for JPEG. Format and pixel size are constants here because this decoder gives
// three bytes a pixel for grey files too, as the netpbm_jpeg_grey row expects.
bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out) {
  const JpegOptions options;
  if (!JpegDecodeMemory(&options, data, size)) return false;
  out.width = JpegResultWidth();
  out.height = JpegResultHeight();
  out.format = 24;
  out.bytesPerPixel = 3;
  out.pixels = JpegTakeResultPixels();
  return true;
}

// What the decoded pixels are compared with.
enum class Expect {
  kExact,       // the pixels the converter was given
  kPngGamma,    // those pixels through the decoder's gamma (file 0.45 or as stored, screen 1.7)
  kReference,   // another program's decoding of the file (lossy, HAM)
};

// One conversion to check. The last two members have defaults, so a row of kCases can stop after
// the format unless it is grey or needs a reference command of its own.
struct Case {
  const char* name;
  const char* command;  // {in} is a P6 (or P5 for grey) file, {out} the picture
  Decoder decode;
  int colours;          // 0: full colour pattern
  Expect expect;
  int format;           // the format the decoder must give
  // When set, the first sample of each pattern pixel is written as a P5 file, and the comparison
  // expects that value in all three channels.
  bool grey = false;
  const char* reference = "convert {out} -depth 8 ppm:{in}";  // kReference: decodes {out} into {in}
};

// The command with {in} and {out} replaced by the two paths.
std::string Fill(const std::string& command, const std::string& in, const std::string& out) {
  // A single pass over the command: text put in for a placeholder is not scanned again, so a path
  // that itself held "{out}" would stay as it is. Near the end compare() sees fewer characters
  // than the placeholder has and reports a difference.
  std::string result;
  for (size_t i = 0; i < command.size();) {
    if (command.compare(i, 4, "{in}") == 0) {
      result += in;
      i += 4;
    } else if (command.compare(i, 5, "{out}") == 0) {
      result += out;
      i += 5;
    } else {
      result += command[i++];
    }
  }
  return result;
}

// Reads back a binary P6 file as R, G, B samples.
bool ReadPixmap(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb) {
  // PpmDecode keeps samples in file order, so the bytes can be copied as R, G, B without a swap;
  // IndependentPixmaps below checks that order. On failure the outputs stay untouched, so callers
  // must look at the result first.
  const std::vector<uint8_t> file = ReadFile(path);
  DecodedImage ppm;
  if (!PpmDecode(file.data(), file.size(), ppm)) return false;
  w = ppm.width;
  h = ppm.height;
  rgb.assign(ppm.pixels.get(), ppm.pixels.get() + ppm.PixelBytes());
  return true;
}

// Raises the sample to 1 / (fileGamma * 1.7) and rounds to nearest. With v = 128 and a file gamma
// of 0.45 the exponent is 1 / 0.765 = 1.307, which gives 103.6 and so 104. 0 and 255 map to
// themselves at any positive gamma.
int PngGamma(int v, double fileGamma) {
  return static_cast<int>(std::floor(255.0 * std::pow(v / 255.0, 1.0 / (fileGamma * 1.7)) + 0.5));
}

class IndependentFiles : public testing::TestWithParam<Case> {};

// Writes a known pattern, lets the converter turn it into the picture, decodes that and compares
// pixel by pixel. The converter's input doubles as the expected result unless the row asks for
// gamma or a reference decoding.
TEST_P(IndependentFiles, DecodesWhatTheConverterWrote) {
  const Case& c = GetParam();
  // The program is the text before the first space, so a command in kCases has to start with the
  // program's name and not with a variable or a redirection.
  const std::string program = std::string(c.command).substr(0, std::string(c.command).find(' '));
  ASSERT_TRUE(HasProgram(program)) << program << " is missing: install netpbm and imagemagick (tools/deps)";
  ScratchDir dir;
  // Odd sizes exercise row padding and partial bytes of packed pixels.
  const int w = 37, h = 23;
  // Width 37 makes a 24-bit row 111 bytes long, which BMP pads to 112, and leaves a 1-bit row
  // ending five bits into its fifth byte.
  std::vector<uint8_t> rgb = Pattern(w, h, c.colours);
  const std::string in = dir.File(c.grey ? "in.pgm" : "in.ppm"), out = dir.File("picture");
  if (c.grey) {
    std::vector<uint8_t> grey(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = rgb[i * 3];
    WriteFile(in, MakePgm(w, h, grey));
    // The pattern itself becomes grey as well, because `expected` is copied from it further down
    // and the decoded R, G and B must all equal the one sample in the file.
    for (size_t i = 0; i < grey.size(); ++i) rgb[i * 3 + 1] = rgb[i * 3 + 2] = rgb[i * 3];
  } else {
    WriteFile(in, MakePpm(w, h, rgb));
  }
  ASSERT_TRUE(RunShell(Fill(c.command, in, out))) << Fill(c.command, in, out);
  const std::vector<uint8_t> file = ReadFile(out);

  DecodedImage image;
  ASSERT_TRUE(c.decode(file.data(), file.size(), image)) << c.name;
  ASSERT_EQ(image.width, w);
  ASSERT_EQ(image.height, h);
  // A wrong format is recorded without ending the test, so the pixel comparison still runs and
  // shows whether the colours are wrong too.
  EXPECT_EQ(image.format, c.format);

  // For kExact this copy and the zero tolerance stand as they are; the branches below replace or
  // adjust the values for the other two kinds.
  std::vector<uint8_t> expected = rgb;
  int tolerance = 0;
  if (c.expect == Expect::kReference) {
    const std::string ref = dir.File("reference.ppm");
    // The placeholders change direction here: {out} is still the picture, now read, while {in}
    // receives the path of the pixmap to be written.
    ASSERT_TRUE(RunShell(Fill(c.reference, ref, out))) << c.reference;
    int rw = 0, rh = 0;
    ASSERT_TRUE(ReadPixmap(ref, rw, rh, expected));
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, h);
    // Among the kReference rows, format 24 together with IlbmDecode picks out the HAM file. The
    // netpbm_ilbm24 row has the same pair but is kExact, so it does not reach this line.
    const bool ham = c.format == 24 && c.decode == IlbmDecode;
    // The other decoder widens 4-bit HAM values by a shift; ours by * 17.
    if (ham) {
      // Brings the reference to our widening: a 4-bit 10 arrives as 0xA0 after a shift, and (0xA0
      // >> 4) * 17 makes it 0xAA. After that the two must agree exactly, while JPEG samples may
      // differ by one.
      for (uint8_t& v : expected) v = static_cast<uint8_t>((v >> 4) * 17);
    }
    tolerance = ham ? 0 : 1;
  } else if (c.expect == Expect::kPngGamma) {
    // netpbm stores no gamma; ImageMagick stores 0.45455 with its sRGB chunk.
    const double fileGamma = std::string(c.command).find("convert") == 0 ? 0.45455 : 0.45;
    for (uint8_t& v : expected) v = static_cast<uint8_t>(PngGamma(v, fileGamma));
    tolerance = 1;
  }
  int worst = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgb got = PixelRgb(image.format, image.pixels.get(), image.palette.get(), w, x, y);
      const uint8_t* e = &expected[(static_cast<size_t>(y) * w + x) * 3];
      // The largest of the three channel differences decides, so a pixel passes only if each
      // channel is within the tolerance.
      const int d = std::max({std::abs(got.r - e[0]), std::abs(got.g - e[1]), std::abs(got.b - e[2])});
      worst = std::max(worst, d);
      if (d > tolerance) {
        ADD_FAILURE() << c.name << " pixel (" << x << ", " << y << ") is " << got << ", expected ("
                      << int{e[0]} << ", " << int{e[1]} << ", " << int{e[2]} << ")";
        // Stops at the first wrong pixel; a picture decoded with the wrong layout would otherwise
        // report up to 37 * 23 = 851 failures.
        return;
      }
    }
  }
  // The comparison above looks at R, G and B alone. None of the source pixmaps carries
  // transparency, so a format with a fourth byte must have it filled with 255.
  if (image.format == 32) {
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) ASSERT_EQ(image.pixels[i * 4 + 3], 255) << c.name;
  }
}

// Indexed rows ask for few enough colours (2 to 250) to fit the palette, so the conversion loses
// nothing and kExact can hold. The expected format is what the decoder gives, not the file's own
// depth: 4-bit and 1-bit BMP arrive as 8, 24-bit PCX and palette PNG as 32, grey PNG as 9.
const Case kCases[] = {
    {"netpbm_bmp24", "ppmtobmp {in} > {out}", BmpDecode, 0, Expect::kExact, 24},
    {"netpbm_bmp8", "ppmtobmp -bpp=8 {in} > {out}", BmpDecode, 40, Expect::kExact, 8},
    {"netpbm_bmp4", "ppmtobmp -bpp=4 {in} > {out}", BmpDecode, 16, Expect::kExact, 8},
    {"netpbm_bmp1", "ppmtobmp -bpp=1 {in} > {out}", BmpDecode, 2, Expect::kExact, 8},
    {"magick_bmp24", "convert {in} bmp3:{out}", BmpDecode, 0, Expect::kExact, 24},
    {"magick_bmp8", "convert {in} -type Palette -compress none bmp3:{out}", BmpDecode, 40, Expect::kExact, 8},
    {"netpbm_tga_rle", "pamtotga -rgb {in} > {out}", TgaDecode, 0, Expect::kExact, 24},
    {"netpbm_tga_plain", "pamtotga -rgb -norle {in} > {out}", TgaDecode, 0, Expect::kExact, 24},
    {"magick_tga", "convert {in} -type TrueColor -orient TopLeft tga:{out}", TgaDecode, 0, Expect::kExact, 24},
    {"magick_tga_rle", "convert {in} -type TrueColor -compress RLE -orient TopLeft tga:{out}", TgaDecode, 0, Expect::kExact, 24},
    {"magick_tga_mapped", "convert {in} -type Palette -orient TopLeft tga:{out}", TgaDecode, 40, Expect::kExact, 8},
    {"magick_tga_mapped_rle", "convert {in} -type Palette -compress RLE -orient TopLeft tga:{out}", TgaDecode, 40, Expect::kExact, 8},
    {"netpbm_pcx24", "ppmtopcx -24bit {in} > {out}", PcxDecode, 0, Expect::kExact, 32},
    {"netpbm_pcx8", "ppmtopcx -8bit {in} > {out}", PcxDecode, 40, Expect::kExact, 8},
    {"magick_pcx24", "convert {in} -type TrueColor pcx:{out}", PcxDecode, 0, Expect::kExact, 32},
    {"magick_pcx8", "convert {in} -type Palette pcx:{out}", PcxDecode, 40, Expect::kExact, 8},
    {"netpbm_ilbm24", "ppmtoilbm -24force {in} > {out}", IlbmDecode, 0, Expect::kExact, 24},
    {"netpbm_ilbm_indexed", "ppmtoilbm {in} > {out}", IlbmDecode, 16, Expect::kExact, 8},
    {"netpbm_ilbm_ham6", "ppmtoilbm -hamforce {in} > {out}", IlbmDecode, 0, Expect::kReference, 24, false,
     "ilbmtoppm {out} > {in}"},
    {"netpbm_sun8", "pnmtorast -standard {in} > {out}", SunRasterDecode, 40, Expect::kExact, 8},
    {"netpbm_sun8_rle", "pnmtorast -rle {in} > {out}", SunRasterDecode, 40, Expect::kExact, 8},
    {"netpbm_sun24", "pnmtorast -standard {in} > {out}", SunRasterDecode, 0, Expect::kExact, 24},
    {"netpbm_sun24_rle", "pnmtorast -rle {in} > {out}", SunRasterDecode, 0, Expect::kExact, 24},
    {"magick_sun24", "convert {in} -type TrueColor sun:{out}", SunRasterDecode, 0, Expect::kExact, 24},
    {"magick_sun8", "convert {in} -type Palette sun:{out}", SunRasterDecode, 40, Expect::kExact, 8},
    {"netpbm_gif", "pamtogif {in} > {out}", GifDecode, 40, Expect::kExact, 8},
    {"netpbm_gif_many", "pamtogif {in} > {out}", GifDecode, 250, Expect::kExact, 8},
    {"netpbm_gif_3colours", "pamtogif {in} > {out}", GifDecode, 3, Expect::kExact, 8},
    {"magick_gif", "convert {in} gif:{out}", GifDecode, 40, Expect::kExact, 8},
    {"netpbm_gif_interlaced", "pamtogif -interlace {in} > {out}", GifDecode, 40, Expect::kExact, 8},
    {"magick_gif_interlaced", "convert {in} -interlace GIF gif:{out}", GifDecode, 40, Expect::kExact, 8},
    {"netpbm_png_rgb", "pnmtopng {in} > {out}", DecodePng, 0, Expect::kPngGamma, 32},
    {"netpbm_png_palette", "pnmtopng {in} > {out}", DecodePng, 40, Expect::kPngGamma, 32},
    {"netpbm_png_grey", "pnmtopng {in} > {out}", DecodePng, 0, Expect::kPngGamma, 9, true},
    {"netpbm_png_interlaced", "pnmtopng -interlace {in} > {out}", DecodePng, 0, Expect::kPngGamma, 32},
    {"magick_png_rgb", "convert {in} png24:{out}", DecodePng, 0, Expect::kPngGamma, 32},
    {"magick_png_grey16", "convert {in} -depth 16 png:{out}", DecodePng, 0, Expect::kPngGamma, 9, true},
    {"netpbm_jpeg", "pnmtojpeg -quality=90 {in} > {out}", DecodeJpeg, 0, Expect::kReference, 24},
    {"netpbm_jpeg_grey", "pnmtojpeg {in} > {out}", DecodeJpeg, 0, Expect::kReference, 24, true},
    {"magick_jpeg_progressive", "convert {in} -quality 80 -interlace JPEG jpg:{out}", DecodeJpeg, 0, Expect::kReference, 24},
    {"magick_jpeg_420", "convert {in} -quality 75 -sampling-factor 2x2 jpg:{out}", DecodeJpeg, 0, Expect::kReference, 24},
};

// The row's name becomes part of the test's name. GoogleTest needs such names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Converters, IndependentFiles, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Pixmaps keep the file's samples in file order in their three bytes.
TEST(IndependentPixmaps, PlainAndRawSamplesInFileOrder) {
  ScratchDir dir;
  const int w = 19, h = 7;
  const std::vector<uint8_t> rgb = Pattern(w, h);
  WriteFile(dir.File("in.ppm"), MakePpm(w, h, rgb));
  // The first two commands write samples as decimal text and the third writes raw bytes, so both
  // readers inside PpmDecode are held to the same pixels.
  for (const std::string command : {"pnmtoplainpnm {in} > {out}", "convert {in} -compress none ppm:{out}",
                                    "convert {in} ppm:{out}"}) {
    ASSERT_TRUE(RunShell(Fill(command, dir.File("in.ppm"), dir.File("out.ppm")))) << command;
    const std::vector<uint8_t> file = ReadFile(dir.File("out.ppm"));
    DecodedImage image;
    ASSERT_TRUE(PpmDecode(file.data(), file.size(), image)) << command;
    ASSERT_EQ(image.format, 24);
    // Compares the whole buffer at once, which also shows that rows follow each other without
    // padding. ReadPixmap above and the interlace test below depend on this layout.
    EXPECT_EQ(std::vector<uint8_t>(image.pixels.get(), image.pixels.get() + image.PixelBytes()), rgb) << command;
  }
}

}  // namespace

namespace {

// Noise in 256 colours fills the 4096-entry LZW table many times over, so
// the converters' clear codes and the decoder's table limit both take part.
TEST(IndependentGif, FullCodeTablesDecodeExactly) {
  ScratchDir dir;
  const int w = 160, h = 120;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  uint32_t state = 7;
  for (size_t i = 0; i < rgb.size(); i += 3) {
    // A fixed seed and wrapping 32-bit arithmetic give the same picture on every run. The colour
    // comes from bits 16 to 23, since the low bits of such a generator repeat after a short
    // period.
    state = state * 1103515245u + 12345u;
    const uint32_t c = (state >> 16) & 255;
    // Splits the byte into 3 bits of red, 3 of green and 2 of blue, so different bytes give
    // different colours and there are at most 256 of them, just what a GIF palette holds. For c =
    // 181: red 5 * 36 = 180, green 6 * 36 = 216, blue 2 * 85 = 170.
    rgb[i] = static_cast<uint8_t>((c & 7) * 36);
    rgb[i + 1] = static_cast<uint8_t>((c >> 3 & 7) * 36);
    rgb[i + 2] = static_cast<uint8_t>((c >> 6) * 85);
  }
  WriteFile(dir.File("noise.ppm"), MakePpm(w, h, rgb));
  for (const std::string command : {"pamtogif {in} > {out}", "convert {in} gif:{out}"}) {
    ASSERT_TRUE(RunShell(Fill(command, dir.File("noise.ppm"), dir.File("noise.gif")))) << command;
    const std::vector<uint8_t> file = ReadFile(dir.File("noise.gif"));
    DecodedImage image;
    ASSERT_TRUE(GifDecode(file.data(), file.size(), image)) << command;
    ASSERT_EQ(image.width, w);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint8_t* e = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        const Rgb got = PixelRgb(image.format, image.pixels.get(), image.palette.get(), w, x, y);
        // The parentheses around Rgb{...} are needed: the preprocessor would otherwise split the
        // macro's arguments at the commas inside the braces.
        ASSERT_EQ(got, (Rgb{e[0], e[1], e[2]})) << command << " at " << x << ", " << y;
      }
    }
  }
}

// Interlaced files decode at every height (also those where the later
// passes hold no rows) to what netpbm's own reader makes of them, and files
// by netpbm to the pixels of their plain twins. (Some ImageMagick versions
// write rows of very short interlaced pictures twice, so their twins differ.)
TEST(IndependentGif, InterlacedRowsLandWhereTheyBelong) {
  ScratchDir dir;
  const int w = 5;
  // Decodes a file into R, G, B rows whatever its pixel format. An empty result means that
  // decoding failed or the size was wrong; it can't be mistaken for a picture, as a 5-pixel row
  // already gives 15 bytes.
  const auto Rows = [&](const std::vector<uint8_t>& file, auto decode, int h) {
    DecodedImage image;
    std::vector<uint8_t> rows;
    if (!decode(file.data(), file.size(), image) || image.width != w || image.height != h) return rows;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Rgb c = PixelRgb(image.format, image.pixels.get(), image.palette.get(), w, x, y);
        rows.insert(rows.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)});
      }
    return rows;
  };
  // The four passes start at rows 0, 4, 2 and 1, so height 1 has rows for the first pass only, and
  // the second pass stays empty until height 5. At 17 the first pass holds rows 0, 8 and 16.
  for (int h = 1; h <= 17; ++h) {
    WriteFile(dir.File("in.ppm"), MakePpm(w, h, Pattern(w, h, 12)));
    for (const std::string command : {"pamtogif -interlace {in} > {out}", "convert {in} -interlace GIF gif:{out}"}) {
      SCOPED_TRACE(command + ", height " + std::to_string(h));
      ASSERT_TRUE(RunShell(Fill(command, dir.File("in.ppm"), dir.File("out.gif"))));
      ASSERT_TRUE(RunShell(Fill("giftopnm {in} > {out}", dir.File("out.gif"), dir.File("reference.pnm"))));
      const std::vector<uint8_t> file = ReadFile(dir.File("out.gif"));
      ASSERT_GT(file.size(), 13u);
      const std::vector<uint8_t> rows = Rows(file, GifDecode, h);
      ASSERT_FALSE(rows.empty());
      // The reference pixmap's samples stay in file order: R, G, B.
      const std::vector<uint8_t> pnm = ReadFile(dir.File("reference.pnm"));
      DecodedImage reference;
      ASSERT_TRUE(PpmDecode(pnm.data(), pnm.size(), reference));
      ASSERT_EQ(reference.format, 24);
      EXPECT_EQ(rows, std::vector<uint8_t>(reference.pixels.get(), reference.pixels.get() + reference.PixelBytes()));
      // The first letter tells pamtogif from convert; only the former's files are compared with a
      // plain twin.
      if (command[0] == 'p') {
        ASSERT_TRUE(RunShell(Fill("pamtogif {in} > {out}", dir.File("in.ppm"), dir.File("plain.gif"))));
        const std::vector<uint8_t> plain = ReadFile(dir.File("plain.gif"));
        // Shows that -interlace really changed the file. Without this the comparison below could
        // pass on two identical plain files.
        EXPECT_NE(plain, file);
        EXPECT_EQ(rows, Rows(plain, GifDecode, h));
      }
    }
  }
}

}  // namespace
