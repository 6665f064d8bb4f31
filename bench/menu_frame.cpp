// One main-menu-like frame of the shared run cycle: background and overlay,
// five chrome icons, two flying text lines, the corner logo and the pointer,
// on the data kit's files. Drawn through the renderer module headless, and
// the same frame on the recording device (the cycle's own cost plus the
// recording). The manual clock steps 16 ms a frame; timing starts once the
// screen is open and every icon and letter is in place.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/font.h"
#include "engine/render_device.h"
#include "engine/render_driver.h"
#include "host/clock.h"
#include "host/messages.h"
#include "menulib/icon_draw_styles.h"
#include "menulib/mouse_pointer.h"
#include "menulib/screen_cycle.h"
#include "platform/mouse.h"
#include "tests/support/forwarding_device.h"
#include "tests/support/recording_device.h"
#include "tests/support/scratch_dir.h"
#include "tools/mkdata/fonts.h"

namespace {

constexpr std::uint64_t kFrameMs = 16;
constexpr int kWarmUpFrames = 250;

const IconSpec kIcons[] = {
    {.model = "menu.dat/3dicons/start.3ds", .delayMs = 500, .x = 240, .y = 115,
     .draw = DrawSpinningIcon},
    {.model = "menu.dat/3dicons/stats.3ds", .delayMs = 1000, .x = 210, .y = 175,
     .draw = DrawSpinningIcon},
    {.model = "menu.dat/3dicons/research.3ds", .delayMs = 1500, .x = 180, .y = 235,
     .draw = DrawSpinningIcon},
    {.model = "menu.dat/3dicons/config.3ds", .delayMs = 2000, .x = 150, .y = 295,
     .draw = DrawSpinningIcon},
    {.model = "menu.dat/3dicons/x.3ds", .delayMs = 1000, .x = 585, .y = 40,
     .draw = DrawRockingIcon},
};
const LineSpec kLines[] = {{.font = LineFont::B}, {.font = LineFont::A}};
const TextSpec kTexts[] = {
    {.line = 0, .text = "Game", .delayMs = 500, .x = 280, .y = 90},
    {.line = 0, .text = "Start the game!", .delayMs = 500, .x = 280, .y = 120, .scale = 0.4f},
    {.line = 0, .text = "Statistics", .delayMs = 1000, .x = 250, .y = 150},
    {.line = 0, .text = "Best players and rifles", .delayMs = 1000, .x = 250, .y = 180,
     .scale = 0.4f},
    {.line = 0, .text = "Information", .delayMs = 1500, .x = 220, .y = 210},
    {.line = 0, .text = "Tactics", .delayMs = 1500, .x = 220, .y = 240, .scale = 0.4f},
    {.line = 0, .text = "Settings", .delayMs = 2000, .x = 190, .y = 270},
    {.line = 0, .text = "Tune the game", .delayMs = 2000, .x = 190, .y = 300, .scale = 0.4f},
    {.line = 0, .text = "Exit", .delayMs = 1000, .x = 585, .y = 55, .scale = 0.5f,
     .placement = TextPlacement::Centred},
    {.line = 1, .text = "Programming: the team", .delayMs = 500, .x = 320, .y = 360,
     .scale = 0.6f, .placement = TextPlacement::Centred},
    {.line = 1, .text = "Pictures: the data kit", .delayMs = 500, .x = 320, .y = 390,
     .scale = 0.6f, .placement = TextPlacement::Centred},
};
const HotSpotSpec kSpots[] = {
    {.icon = 4, .state = StateQuit},
    {.icon = 0, .top = -30, .bottom = 30, .right = 320, .state = 2004},
};
const ScreenSpec kMenu{.iconLight = 1.0f, .icons = kIcons, .lines = kLines, .texts = kTexts,
                       .hotSpots = kSpots, .idleMs = 0xFFFFFFFFu, .idleResult = 1000,
                       .music = MusicOrder::None};

// The data kit, made once by the built mkdata, as the working directory.
bool EnterDataKit() {
  static ScratchDir dir;
  static const bool made = [] {
    const std::string command = std::string(MARKSPLAT_MKDATA) + " " + dir.Path() + " > /dev/null";
    return std::system(command.c_str()) == 0;
  }();
  if (made) std::filesystem::current_path(dir.Path());
  return made;
}

// Runs the screen on the device; each end of frame after the warm-up is one
// iteration. setFrameEnd installs the device's end-of-frame function.
void RunFrames(benchmark::State& state, RenderDevice* device,
               const std::function<void(std::function<void()>)>& setFrameEnd) {
  static const std::string glyphs1 = mkdata::MenuFont1Glyphs();
  static const std::string glyphs2 = mkdata::MenuFont2Glyphs();
  Font fontB("data/menu/font1.tga", glyphs1.c_str(), 8, -3);
  Font fontA("data/menu/font2.tga", glyphs2.c_str(), 4, -3);
  for (Font* font : {&fontA, &fontB})
    if (font->atlas != nullptr) font->atlas->Upload(device);
  Mouse mouse;
  MousePointer pointer;
  pointer.mouse = &mouse;
  pointer.Upload(device);
  host::Post(nullptr, host::kMsgMouseMove, 0, 400 | 300 << 16);

  host::InstallManualClock(1000);
  int warm = 0;
  bool done = false;
  setFrameEnd([&] {
    host::AdvanceManualClock(kFrameMs);
    if (done) return;
    if (warm < kWarmUpFrames) {
      ++warm;
      return;
    }
    if (!state.KeepRunning()) {
      done = true;
      host::PostQuit();
    }
  });
  CycleScreen screen(kMenu);
  screen.pointer = &pointer;
  screen.SetUp(device);
  screen.Run(device, &fontA, &fontB, nullptr);
  screen.TearDown(device);
  pointer.Release(device);
  device->textureManager->ReleaseAll();
  host::RemoveManualClock();
  host::ClearMessages();
  if (!done) state.SkipWithError("the screen ended before the benchmark");
}

void BM_MenuFrameModule(benchmark::State& state) {
  if (!EnterDataKit()) {
    state.SkipWithError("no data kit");
    return;
  }
  RenderDriver driver("renderer-gl.so");
  RenderDevice* real = driver.IsOk() ? driver.Device() : nullptr;
  if (real == nullptr || real->Open(640, 480) != 1) {
    state.SkipWithError("no renderer module");
    return;
  }
  {
    ForwardingDevice device(real);
    RunFrames(state, &device, [&](std::function<void()> f) { device.onFrameEnd = std::move(f); });
  }
  real->Close();
}
BENCHMARK(BM_MenuFrameModule)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameRecording(benchmark::State& state) {
  if (!EnterDataKit()) {
    state.SkipWithError("no data kit");
    return;
  }
  RecordingDevice device;
  RunFrames(state, &device, [&](std::function<void()> f) {
    device.onFrameEnd = [&device, f = std::move(f)] {
      device.ClearCalls();
      f();
    };
  });
}
BENCHMARK(BM_MenuFrameRecording)->Unit(benchmark::kMicrosecond);

}  // namespace
