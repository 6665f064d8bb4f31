// PNG decoding from memory through libpng.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/codecs/codec_registry.h"

// Options a caller may pass with a PNG load.
struct PngOptions {
  int32_t size = 24;          // must be 24
  float screenGamma = 0.0f;   // 0 means 1.7
  float backgroundRed = 0.0f;  // 0..1; all three 0: no background compositing
  float backgroundGreen = 0.0f;
  float backgroundBlue = 0.0f;
  int32_t warnings = 0;       // written back after a load
};
static_assert(sizeof(PngOptions) == 24);
static_assert(offsetof(PngOptions, screenGamma) == 4 && offsetof(PngOptions, warnings) == 20);

// Decodes a PNG held in memory: grey files give format 9 (one byte per
// pixel), all others format 32 (B, G, R, A). 1 on success, 0 on any failure;
// libpng's messages are counted as warnings and never printed. The results
// stay until the next call.
int PngDecodeMemory(const PngOptions* options, const uint8_t* buffer, size_t size);

uint8_t* PngResultPixels();
// Hands the decoded pixels (new[] buffer) to the caller.
std::unique_ptr<uint8_t[]> PngTakeResultPixels();
int32_t PngResultWidth();
int32_t PngResultHeight();
int32_t PngResultBytesPerPixel();
int32_t PngResultFormat();
int32_t PngResultWarnings();

// ".png": loads through PngDecodeMemory, taking a PngOptions record when
// the caller passes one (its warning count is written back); no saving.
class PngCodec : public ImageCodec {
 public:
  PngCodec() : ImageCodec(".png") {}
  int Load(Image* image, const char* file, void* options) override;
  int Save(Image* image, const char* file, void* options) override;
};
