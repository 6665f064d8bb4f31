#include "platform/codecs/png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include "platform/codecs/codec_io.h"
#include "platform/codecs/decoded_image.h"
#include "platform/codecs/png_image_data.h"

namespace {

struct PngResult {
  std::unique_ptr<uint8_t[]> pixels;
  int32_t width = 0, height = 0, bytesPerPixel = 0, format = 0, warnings = 0;
};

// The memory the read function serves from.
struct PngCursor {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t offset = 0;
};

PngResult& Result() {
  static PngResult result;
  return result;
}

PngCursor& Cursor() {
  static PngCursor cursor;
  return cursor;
}

}  // namespace

void PngMemoryRead(png_structp png, png_bytep out, size_t count) {
  PngCursor& c = Cursor();
  if (count > c.size - c.offset) png_error(png, "read past end");
  std::memcpy(out, c.data + c.offset, count);
  c.offset += count;
}

void PngCountWarning(png_structp, png_const_charp) { ++Result().warnings; }
void PngIgnoreWarning(png_structp, png_const_charp) {}

// libpng's errors end the decode silently.
void PngSilentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

namespace {

// A grey ramp 0..255 as a 256 x 1 PNG, to read gamma tables off libpng.
const std::vector<uint8_t>& RampPng() {
  static const std::vector<uint8_t> file = [] {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
      const uint32_t n = static_cast<uint32_t>(data.size());
      for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(n >> shift));
      const size_t start = out.size();
      out.insert(out.end(), type, type + 4);
      out.insert(out.end(), data.begin(), data.end());
      const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
      for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(crc >> shift));
    };
    chunk("IHDR", {0, 0, 1, 0, 0, 0, 0, 1, 8, 0, 0, 0, 0});  // 256 x 1, 8-bit grey
    std::vector<uint8_t> raw(257, 0);
    for (int i = 0; i < 256; ++i) raw[static_cast<size_t>(i) + 1] = static_cast<uint8_t>(i);
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(size);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
  }();
  return file;
}

void RampRead(png_structp png, png_bytep out, size_t count) {
  auto* c = static_cast<PngCursor*>(png_get_io_ptr(png));
  if (count > c->size - c->offset) png_error(png, "read past end");
  std::memcpy(out, c->data + c->offset, count);
  c->offset += count;
}

bool DecodeRamp(png_structp png, png_infop info, double screenGamma, double fileGamma, uint8_t* table) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_set_gamma(png, screenGamma, fileGamma);
  png_read_update_info(png, info);
  png_read_row(png, table, nullptr);
  return true;
}

// A pixel's B, G, R, A as the four bytes it takes in memory, B first.
constexpr uint32_t BgraWord(uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
  return std::endian::native == std::endian::little ? b | g << 8 | r << 16 | a << 24 : a | r << 8 | g << 16 | b << 24;
}

// libpng's 8-bit gamma table, and the same values already in their place in
// a B, G, R, A word for each colour channel.
struct GammaTables {
  std::array<uint8_t, 256> sample;
  std::array<uint32_t, 256> blue, green, red;
};

// The tables for this pair of gammas, read off libpng itself (a ramp decoded
// with the same settings), so the values are exactly those of libpng's own
// gamma transform. Kept for the last pair; null when libpng fails.
const GammaTables* GammaFor(double screenGamma, double fileGamma) {
  static double lastScreen = -1, lastFile = -1;
  static GammaTables tables;
  if (screenGamma == lastScreen && fileGamma == lastFile) return &tables;
  const std::vector<uint8_t>& ramp = RampPng();
  PngCursor cursor{ramp.data(), ramp.size(), 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngSilentError, PngIgnoreWarning);
  if (!png) return nullptr;
  png_infop info = png_create_info_struct(png);
  png_set_read_fn(png, &cursor, RampRead);
  const bool ok = info && DecodeRamp(png, info, screenGamma, fileGamma, tables.sample.data());
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (!ok) {
    lastScreen = lastFile = -1;
    return nullptr;
  }
  for (int v = 0; v < 256; ++v) {
    const uint32_t g = tables.sample[static_cast<size_t>(v)];
    tables.blue[static_cast<size_t>(v)] = BgraWord(g, 0, 0, 0);
    tables.green[static_cast<size_t>(v)] = BgraWord(0, g, 0, 0);
    tables.red[static_cast<size_t>(v)] = BgraWord(0, 0, g, 0);
  }
  lastScreen = screenGamma;
  lastFile = fileGamma;
  return &tables;
}

// One unfiltered row of `channels` samples a pixel into its place in the
// picture: gamma, B, G, R order and the opaque filler together, one
// four-byte store a pixel. Alpha is not gamma-corrected.
void ConvertRow(const uint8_t* s, uint8_t* d, size_t width, int channels, const GammaTables& gamma) {
  if (channels == 1) {
    for (size_t x = 0; x < width; ++x) d[x] = gamma.sample[s[x]];
    return;
  }
  const uint32_t* blue = gamma.blue.data();
  const uint32_t* green = gamma.green.data();
  const uint32_t* red = gamma.red.data();
  if (channels == 3) {
    constexpr uint32_t kOpaque = BgraWord(0, 0, 0, 0xFF);
    for (size_t x = 0; x < width; ++x, s += 3, d += 4) {
      const uint32_t word = blue[s[2]] | green[s[1]] | red[s[0]] | kOpaque;
      std::memcpy(d, &word, 4);
    }
  } else {
    for (size_t x = 0; x < width; ++x, s += 4, d += 4) {
      const uint32_t word = blue[s[2]] | green[s[1]] | red[s[0]] | BgraWord(0, 0, 0, s[3]);
      std::memcpy(d, &word, 4);
    }
  }
}

// Rows inflated at a time: about this many bytes, so that they are still in
// cache when unfiltered and converted.
constexpr size_t kStripeBytes = 64 * 1024;

// 8-bit grey, RGB and RGBA files without transparency chunk, interlace or
// background, once libpng has read everything up to the image data (the
// file from `dataStart` on): the IDAT chunks are inflated as one stream a
// stripe of rows at a time, each row unfiltered and converted while in cache,
// and the chunks after the image data checked as libpng would. No libpng
// call in here.
bool DecodePlain(const uint8_t* file, size_t size, size_t dataStart, uint32_t width, uint32_t height, int channels,
                 const GammaTables& gamma, PngResult& result) {
  PngDataLayout layout;
  layout.height = height;
  layout.rowBytes = size_t{width} * static_cast<size_t>(channels);
  const size_t stride = layout.rowBytes + 1;
  const uint32_t stripe = static_cast<uint32_t>(std::clamp<size_t>(kStripeBytes / stride, 1, height));
  const int out = channels == 1 ? 1 : 4;
  const size_t outStride = size_t{width} * static_cast<size_t>(out);
  // Slot 0 keeps the last row of the stripe before (all zero above the
  // first row), the stripe's rows follow it.
  std::unique_ptr<uint8_t[]> rows(new (std::nothrow) uint8_t[stride * (size_t{stripe} + 1)]);
  // Every byte of the picture is written below: no zeroing first.
  std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[outStride * height]);
  if (!rows || !pixels) return false;
  std::memset(rows.get(), 0, stride);
  PngImageData data(file, size, dataStart, layout);
  for (uint32_t y = 0; y < height; y += stripe) {
    const uint32_t count = std::min(stripe, height - y);
    if (!data.ReadRows(rows.get() + stride, count, &result.warnings)) return false;
    for (uint32_t i = 1; i <= count; ++i) {
      uint8_t* row = rows.get() + stride * i;
      if (!UnfilterPngRow(row, row + 1 - stride, layout.rowBytes, channels)) return false;
      ConvertRow(row + 1, pixels.get() + outStride * (y + i - 1), width, channels, gamma);
    }
    std::memcpy(rows.get() + 1, rows.get() + stride * count + 1, layout.rowBytes);
  }
  if (!data.Finish(&result.warnings)) return false;
  result.pixels = std::move(pixels);
  result.width = static_cast<int32_t>(width);
  result.height = static_cast<int32_t>(height);
  result.bytesPerPixel = out;
  result.format = out == 1 ? 9 : 32;
  return true;
}

// Runs the decode once libpng's structures exist; libpng errors come back to
// the setjmp here. Only plain pointers live across it.
bool PngDecodeInto(png_structp png, png_infop info, const PngOptions& options, PngResult& result) {
  uint8_t* volatile pixels = nullptr;
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    delete[] pixels;
    delete[] rows;
    return false;
  }
  png_set_read_fn(png, nullptr, PngMemoryRead);
  png_set_user_limits(png, kMaxDecodedSide, kMaxDecodedSide);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colourType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
  if (!DecodedSizeAllowed(width, height)) png_error(png, "too large");

  const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  const bool grey = (colourType & PNG_COLOR_MASK_COLOR) == 0;
  const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;
  const float bg[3] = {options.backgroundRed, options.backgroundGreen, options.backgroundBlue};
  const bool composite = bg[0] != 0.0f || bg[1] != 0.0f || bg[2] != 0.0f;

  double fileGamma = 0.45;
  if (!png_get_gAMA(png, info, &fileGamma)) fileGamma = 0.45;
  const double screenGamma = options.screenGamma == 0.0f ? 1.7 : options.screenGamma;
  if (depth == 8 && !hasTrns && !composite && interlace == PNG_INTERLACE_NONE &&
      (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_RGB ||
       colourType == PNG_COLOR_TYPE_RGB_ALPHA))
    if (const GammaTables* gamma = GammaFor(screenGamma, fileGamma)) {
      // libpng stops reading right after the first IDAT's length and type.
      const PngCursor& cursor = Cursor();
      const int channels = colourType == PNG_COLOR_TYPE_GRAY ? 1 : colourType == PNG_COLOR_TYPE_RGB ? 3 : 4;
      return DecodePlain(cursor.data, cursor.size, cursor.offset, width, height, channels, *gamma, result);
    }

  png_set_strip_16(png);
  png_set_packing(png);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (grey && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (hasTrns) png_set_tRNS_to_alpha(png);
  if (composite) {
    png_color_16 colour{};
    auto scale = [](float v) { return static_cast<png_uint_16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    colour.red = scale(bg[0]);
    colour.green = scale(bg[1]);
    colour.blue = scale(bg[2]);
    colour.gray = colour.green;
    png_set_background(png, &colour, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
  }
  png_set_gamma(png, screenGamma, fileGamma);
  png_set_bgr(png);
  // Grey with alpha arrives as B, G, R, A like every colour file.
  const bool greyToColour = grey && alpha;
  if (greyToColour) png_set_gray_to_rgb(png);
  // Three colour samples get a fourth, opaque byte.
  if ((!grey || greyToColour) && (!alpha || composite)) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const int channels = png_get_channels(png, info);
  if (channels != 1 && channels != 4) png_error(png, "unexpected layout");
  const size_t rowBytes = png_get_rowbytes(png, info);
  if (rowBytes != size_t{width} * static_cast<size_t>(channels)) png_error(png, "unexpected row size");
  const size_t bytes = rowBytes * height;
  pixels = new (std::nothrow) uint8_t[bytes];
  rows = new (std::nothrow) png_bytep[height];
  if (!pixels || !rows) png_error(png, "out of memory");
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels + rowBytes * y;
  png_read_image(png, rows);
  png_read_end(png, nullptr);

  delete[] rows;
  result.pixels.reset(pixels);
  result.width = static_cast<int32_t>(width);
  result.height = static_cast<int32_t>(height);
  result.bytesPerPixel = channels;
  result.format = channels == 1 ? 9 : 32;
  return true;
}

}  // namespace

namespace {

// Every chunk before IEND must fit in what follows it: a length beyond the
// file's end is corrupt, and libpng would allocate that length whole (a
// text chunk claiming hundreds of megabytes in a file of a few bytes)
// before finding out.
bool ChunksFit(const uint8_t* data, size_t size) {
  for (size_t at = 8; at + 8 <= size;) {
    const uint32_t length = uint32_t{data[at]} << 24 | uint32_t{data[at + 1]} << 16 |
                            uint32_t{data[at + 2]} << 8 | uint32_t{data[at + 3]};
    if (size - at < 12 || length > size - at - 12) return false;
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) break;
    at += 12 + size_t{length};
  }
  return true;
}

}  // namespace

int PngDecodeMemory(const PngOptions* options, const uint8_t* buffer, size_t size) {
  PngResult& result = Result();
  result = PngResult();
  if (!options || options->size != 24 || !buffer || size == 0) return 0;
  if (size < 8 || png_sig_cmp(buffer, 0, 8) != 0 || !ChunksFit(buffer, size)) return 0;
  Cursor() = PngCursor{buffer, size, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngSilentError, PngCountWarning);
  if (!png) return 0;
  png_infop info = png_create_info_struct(png);
  bool ok = info && PngDecodeInto(png, info, *options, result);
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  Cursor() = PngCursor();
  if (!ok) {
    const int32_t warnings = result.warnings;
    result = PngResult();
    result.warnings = warnings;
  }
  return ok ? 1 : 0;
}

uint8_t* PngResultPixels() { return Result().pixels.get(); }
std::unique_ptr<uint8_t[]> PngTakeResultPixels() { return std::move(Result().pixels); }
int32_t PngResultWidth() { return Result().width; }
int32_t PngResultHeight() { return Result().height; }
int32_t PngResultBytesPerPixel() { return Result().bytesPerPixel; }
int32_t PngResultFormat() { return Result().format; }
int32_t PngResultWarnings() { return Result().warnings; }

int PngCodec::Load(Image* image, const char* file, void* options) {
  const PngOptions defaults;
  auto* record = static_cast<PngOptions*>(options);
  AssetBytes bytes;
  if (!image || !ReadAsset(file, bytes)) return 0;
  const int ok = PngDecodeMemory(record ? record : &defaults, bytes.data.get(), bytes.size);
  if (record) record->warnings = PngResultWarnings();
  if (!ok) return 0;
  DecodedImage decoded;
  decoded.width = PngResultWidth();
  decoded.height = PngResultHeight();
  decoded.format = PngResultFormat();
  decoded.bytesPerPixel = PngResultBytesPerPixel();
  decoded.pixels = PngTakeResultPixels();
  TakeDecoded(image, decoded);
  return 1;
}

int PngCodec::Save(Image*, const char*, void*) { return 0; }
