// NeuQuant quantisation to 256 colours, and the Morton-code remap onto the
// shared palette (format 11), of a 256 x 256 picture.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/image.h"
#include "platform/main_window.h"

namespace {

// Times two ways of bringing a picture down to palette colours. Picture draws the same gradients
// each time, and both benchmarks build a fresh image per iteration with the clock paused, because
// the conversion works on the image itself and a second pass would start from reduced pixels.
std::unique_ptr<Image> Picture(int format) {
  auto img = std::make_unique<Image>(256, 256, format);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      uint8_t* p = img->pixels + (y * 256 + x) * img->bytesPerPixel;
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      // The largest product, 255 * 255 = 65025, shifts down to 254 and so fits a byte.
      p[2] = static_cast<uint8_t>((x * y) >> 8);
      if (img->bytesPerPixel == 4) p[3] = 255;
    }
  return img;
}

void BM_QuantizeTo8(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto img = Picture(IMG_RGB888);
    state.ResumeTiming();
    img->QuantizeTo8();
    benchmark::DoNotOptimize(img->pixels);
  }
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}

void BM_ApplySharedPalette(benchmark::State& state) {
  // Fetched ahead of the loop, so that preparing the palette is not timed.
  const uint8_t* shared = GetSharedPalette();
  const int dither = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto img = Picture(IMG_ARGB8888);
    state.ResumeTiming();
    ImageApplyPalette(img.get(), shared, dither);
    benchmark::DoNotOptimize(img->pixels);
  }
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}

}  // namespace

BENCHMARK(BM_QuantizeTo8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplySharedPalette)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
