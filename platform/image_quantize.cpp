// Image::QuantizeTo8: reduces the image to 256 colours of its own with
// NeuQuant.
#include <cstring>

#include "platform/image.h"
#include "platform/image_detail.h"

namespace {
constexpr int kSampleFactor = 10;
}

void Image::QuantizeTo8(int /*unused*/) {
  ConvertTo(IMG_RGB888);
  if (!image_detail::Usable(*this) || format != IMG_RGB888) return;
  uint8_t* indices = image_detail::AllocBytes(pixelCount);
  uint8_t* pal = palette ? palette : image_detail::AllocBytes(kPaletteBytes);
  if (!indices || !pal) {
    delete[] indices;
    if (pal != palette) delete[] pal;
    error = IMAGE_OUT_OF_MEMORY;
    return;
  }
  palette = pal;
  // Samples are the pixels' bytes in memory order: blue, green, red.
  NeuQuantInit(pixels, pixelCount * 3, kSampleFactor);
  NeuQuantLearn();
  NeuQuantUnbias();
  NeuQuantWritePalette(palette);
  NeuQuantBuildIndex();
  const uint8_t* p = pixels;
  for (int32_t i = 0; i < pixelCount; ++i, p += 3) indices[i] = static_cast<uint8_t>(NeuQuantLookup(p[0], p[1], p[2]));
  image_detail::ReplacePixels(*this, indices, IMG_PAL8);
}
