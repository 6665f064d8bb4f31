// JPEG decoding from memory and writing to a file through libjpeg.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/codecs/codec_registry.h"

// Options a caller may pass with a JPEG load.
struct JpegOptions {
  int32_t size = 20;      // must be 20
  int32_t mode = 0;       // 0 full size, 1 size-limited, 2 one-eighth size
  int32_t limitKb = 0;    // mode 1: output budget in KB (at least 24 is used)
  int32_t scale = 1;      // scale denominator used, written back
  int32_t warnings = 0;   // written back
};
static_assert(sizeof(JpegOptions) == 20);
static_assert(offsetof(JpegOptions, limitKb) == 8 && offsetof(JpegOptions, warnings) == 16);

inline constexpr int kJpegModeFull = 0;
inline constexpr int kJpegModeLimited = 1;
inline constexpr int kJpegModeEighth = 2;

// Decodes a JPEG held in memory into 3-byte B, G, R pixels (grey files with
// equal bytes). A file that ends early still decodes, with warnings; library
// messages are counted, never printed. 1 on success, 0 on failure; results
// stay until the next call.
int JpegDecodeMemory(const JpegOptions* options, const uint8_t* buffer, size_t size);
// Writes width x height B, G, R pixels as a baseline JPEG; 1 written, 0 not
// (a partly written file is removed).
int JpegWriteFile(const char* file, int quality, const uint8_t* pixels, int32_t width, int32_t height);

uint8_t* JpegResultPixels();
// Hands the decoded pixels (new[] buffer) to the caller.
std::unique_ptr<uint8_t[]> JpegTakeResultPixels();
int32_t JpegResultWidth();
int32_t JpegResultHeight();
int32_t JpegResultBytesPerPixel();
int32_t JpegResultBitsPerPixel();
int32_t JpegResultScale();
int32_t JpegResultWarnings();

// The jump target the library's error exit returns to.
std::jmp_buf& JpegErrorJumpBuffer();

// ".jpg;.jpeg": loads through JpegDecodeMemory, taking a JpegOptions record
// when the caller passes one (scale and warnings are written back); saves at
// quality 100, from a clone converted to format 24 when needed.
class JpegCodec : public ImageCodec {
 public:
  JpegCodec() : ImageCodec(".jpg;.jpeg") {}
  int Load(Image* image, const char* file, void* options) override;
  int Save(Image* image, const char* file, void* options) override;
};
