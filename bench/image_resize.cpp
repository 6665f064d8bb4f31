// Bilinear resize of a 32-bit and a 24-bit picture to a texture side, and
// nearest-neighbour resize of a palette picture.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/image.h"

namespace {

std::unique_ptr<Image> Picture(int format, int w, int h) {
  auto img = std::make_unique<Image>(w, h, format);
  for (int i = 0; i < img->pixelCount * img->bytesPerPixel; ++i) img->pixels[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
  return img;
}

void BM_Resize(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const int side = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    auto img = Picture(format, 640, 480);
    state.ResumeTiming();
    img->Resize(side, side);
    benchmark::DoNotOptimize(img->pixels);
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}

}  // namespace

BENCHMARK(BM_Resize)->Args({IMG_ARGB8888, 256})->Args({IMG_RGB888, 256})->Args({IMG_PAL8, 256})->Args({IMG_ARGB8888, 1024});
