// The in-memory raster of the program: pixel formats, conversion between
// them, crop, tile (blits), HSL adjustment, bilinear resize, NeuQuant
// quantisation to 256 colours and remapping onto a fixed palette.
//
// Every operation that can fail keeps its failure in the inherited error
// code (see ImageError); callers test ErrorObject::IsOk / Failed afterwards.
// Pixel buffers are replaced wholesale by conversion, resize and
// quantisation: pointers into `pixels` do not survive those calls.
// The process-wide tables behind Resize, QuantizeTo8 and the remap make those
// operations single-threaded.
#pragma once

#include <cstdint>

#include "platform/error_object.h"

// A rectangle of signed pixel coordinates; right and bottom are exclusive.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  Rect() = default;
  Rect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
  Rect(const Rect&) = default;
  Rect& operator=(const Rect&) = default;

  // All four coordinates 0.
  void Clear();
  void Set(int32_t l, int32_t t, int32_t r, int32_t b);
  // Empty when left == right or top == bottom.
  bool IsEmpty() const;
  // Copy with left <= right and top <= bottom (swapped where needed).
  Rect Normalized() const;
};

// Pixel-format codes. Memory order of one pixel's bytes; 16- and 32-bit
// pixels are little-endian words.
enum ImageFormat : int32_t {
  IMG_NONE = 0,
  IMG_PAL8 = 8,         // index into the image's own 256-entry palette
  IMG_GRAY8 = 9,        // grey level
  IMG_RGB332 = 10,      // bits 7-5 red, 4-2 green, 1-0 blue
  IMG_PAL8_KEYED = 11,  // index into a copy of the shared palette; 255 transparent
  IMG_XRGB1555 = 14,    // bit 15 always 1, 14-10 red, 9-5 green, 4-0 blue
  IMG_ARGB1555 = 15,    // bit 15 alpha (1 opaque), 14-10 red, 9-5 green, 4-0 blue
  IMG_RGB565 = 16,      // 15-11 red, 10-5 green, 4-0 blue
  IMG_ARGB4444 = 17,    // 15-12 alpha, 11-8 red, 7-4 green, 3-0 blue
  IMG_RGB888 = 24,      // bytes blue, green, red
  IMG_ARGB8888 = 32,    // bytes blue, green, red, alpha (word 0xAARRGGBB)
};

// Error codes kept in ErrorObject::error by Image.
enum ImageError : int32_t {
  IMAGE_OK = 300,             // reads "Ok", as does 0
  IMAGE_BAD_PARAMETERS = 301, // "Invalid Parameters"
  IMAGE_OUT_OF_MEMORY = 302,  // "Out of memory"
  IMAGE_LOAD_FAILED = 303,    // "Could not retrieve image"
};

// Bytes of one pixel: 1 for 8-11, 2 for 14-17, 3 for 24, 4 for 32, else 0.
int BytesPerPixel(int format);

// Bytes of a 256-entry R, G, B palette.
constexpr int kPaletteBytes = 768;

class Image : public ErrorObject {
 public:
  // Fields in this order (the renderer module receives derived textures by
  // address). Codecs fill them directly.
  int32_t valid = 1;          // nonzero when the image holds usable pixels
  int32_t width = 0;
  int32_t height = 0;
  int32_t pixelCount = 0;     // width * height; a texture counts all mip levels
  int32_t bytesPerPixel = 0;
  int32_t pitch = 0;          // bytes from one row to the next
  int32_t format = 0;         // an ImageFormat code
  uint8_t* pixels = nullptr;  // owned, new[]: pixelCount * bytesPerPixel bytes
  uint8_t* palette = nullptr; // owned, new[]: 768 bytes R, G, B, or null

  // Empty, valid image without pixels or palette.
  Image();
  // width x height pixels of the format (zeroed), plus a palette for formats
  // 8 and 11. Negative or overflowing sizes: error 301, invalid; no memory:
  // error 302, invalid.
  Image(int width, int height, int format);
  // Empty image, then Load / LoadWithOptions.
  explicit Image(const char* file);
  Image(const char* file, void* options);
  ~Image() override;

  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // Text of the current error code ((code - 300) mod 4 into the table).
  const char* GetErrorString() const override;

  // Bilinear resize in place (one-byte formats: nearest neighbour). Error 301
  // when a size is below 1; error 302 without memory; nothing for an invalid
  // image, an image with an error, or an equal size.
  virtual void Resize(int newWidth, int newHeight);

  // Loading and saving through the codec registry, chosen by the file name's
  // extension. Load: error 301 for a null name; a failed decode sets 303 and
  // leaves the image invalid. Returns 1 loaded, 0 not. The options pointer is
  // passed to the codec untouched (PNG and JPEG read it).
  int Load(const char* file);
  int LoadWithOptions(const char* file, void* options);
  // Save: 1 written, 0 not (invalid image, an error, a null name: 301, no
  // matching codec, or the codec's failure).
  int Save(const char* file);
  int SaveWithOptions(const char* file, void* options);

  // Converts in place to the format code; nothing for an invalid image, an
  // image with an error or an unknown code. 8 quantises (QuantizeTo8); 11
  // remaps onto the shared palette (ImageApplyPalette). The result is packed
  // (pitch = width * bytes per pixel). No memory: error 302, the pixels of
  // the last finished step are kept.
  void ConvertTo(int targetFormat);

  // Deep copy; null for an invalid image or one with an error; null and
  // error 302 on this image when memory runs out.
  Image* Clone();

  // New image of the normalised rectangle in this format (palette copied);
  // pixels outside this image are 0. Null for an empty rectangle, an unusable
  // image or no memory. The caller deletes the result.
  Image* Crop(const Rect& rect);

  // Fills the normalised rectangle with copies of the source from its
  // top-left corner, clipped to this image, blending by the source's alpha
  // (see image_blit.cpp). 1 done; 0 for a missing or failed source, or when
  // the formats differ and are not both 2-byte formats.
  int Tile(const Rect& rect, const Image* source);

  // Shifts hue, saturation and lightness (offsets on a 0-32768 scale, one
  // sixth of the hue circle = 5460; the floats are truncated). Formats 8
  // (its palette), 15, 16, 24 only: 1 done, 0 not.
  int AdjustHSL(float hue, float saturation, float lightness);

  // Converts to 24 bits, then to format 8 with a 256-colour palette of its
  // own made by NeuQuant (sample factor 10). The argument has no effect.
  void QuantizeTo8(int unused = 0);
};

// Operations table, error code, the seven 32-bit fields, two pointers.
static_assert(sizeof(Image) == 56, "Image layout changed");

// Maps the image (every mip level held in its pixels) onto the 768-byte
// palette with RemapToPalette (radius 2), optionally carrying the error
// along each row; the image becomes format 11 with a copy of the palette.
// Nothing for a null image or palette.
void ImageApplyPalette(Image* image, const uint8_t* palette, int dither);

// Maps width x height 32-bit pixels (B, G, R, A) to palette indices through
// a Morton-code search over the palette within `radius` sorted positions.
// A pixel failing the random alpha test (QuantizerRandom) gets index 255.
void RemapToPalette(int width, int height, const uint8_t* source, uint8_t* dest,
                    const uint8_t* palette, int radius, int dither);

// The NeuQuant steps, called in the order init, learn, unbias, write
// palette, build index, then one lookup per pixel. `pixels` are B, G, R
// triples and must stay alive until NeuQuantLearn returns.
void NeuQuantInit(const uint8_t* pixels, int byteLength, int sampleFactor);
void NeuQuantLearn();
void NeuQuantUnbias();
void NeuQuantWritePalette(uint8_t* palette768);  // R, G, B per entry
void NeuQuantBuildIndex();
int NeuQuantLookup(int blue, int green, int red);

// Writes each of `count` source pixels twice (horizontal doubling) for
// pixels of 1, 2 or 4 bytes; dest holds 2 * count pixels.
void DoublePixels(const uint8_t* source, uint8_t* dest, int count, int bytesPerPixel);
