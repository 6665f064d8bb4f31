// Cost of turning SDL key events into hooked key messages, and of starting and
// stopping a sound on OpenAL Soft's null output.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host/messages.h"
#include "host/sdl_input.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "tests/support/scratch_dir.h"
#include "tools/writers/byte_writer.h"
#include "tools/writers/wav_writer.h"

namespace {

// Times input and sound through the same objects the program uses, without a keyboard or a
// speaker. The key benchmark pushes a batch of synthetic events and takes messages until none is
// left, so no batch spills into the next iteration. The sound benchmark loads one generated tone,
// then times starting and stopping it.
void BM_KeyEventsThroughTheKeyboardHook(benchmark::State& state) {
  SDL_InitSubSystem(SDL_INIT_EVENTS);
  Keyboard keyboard;
  const int events = 64;
  for (auto _ : state) {
    for (int i = 0; i < events; ++i) {
      SDL_Event e{};
      e.type = i % 2 ? SDL_KEYUP : SDL_KEYDOWN;
      e.key.keysym.scancode = SDL_SCANCODE_A;
      SDL_PushEvent(&e);
    }
    host::Message m;
    while (host::Take(m)) {
    }
    benchmark::DoNotOptimize(keyboard.keyDown[0x1E]);
  }
  state.SetItemsProcessed(state.iterations() * events);
  host::SetEventSource(nullptr);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
BENCHMARK(BM_KeyEventsThroughTheKeyboardHook);

void BM_SoundPlayAndStop(benchmark::State& state) {
  // The final 0 keeps a driver already chosen in the environment. This must come before the Sound
  // is made, which needs the output.
  setenv("ALSOFT_DRIVERS", "null", 0);
  const ScratchDir dir;
  const std::string path = dir.File("tone.wav");
  std::vector<std::int16_t> samples(22050);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // At 0.125 radians a sample one period is about 50.3 samples, near 439 Hz at a rate of 22050.
    samples[i] = std::int16_t(10000 * std::sin(double(i) * 0.125));
  }
  writers::WriteFileBytes(path, writers::EncodeWav(samples, 1, 22050));
  Sound sound(path.c_str());
  std::remove(path.c_str());
  if (!sound.IsReady()) {
    state.SkipWithError("no audio output");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(sound.Play());
    sound.Stop();
  }
}
BENCHMARK(BM_SoundPlayAndStop);

}  // namespace
