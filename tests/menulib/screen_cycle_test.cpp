// The shared run cycle, headless on the recording device with the data kit's
// files: the manual clock steps at every end of frame and mouse messages are
// posted at chosen moments. Idle time-out, choices, the quit message, the
// guard, the frame's drawing order, hot-spot actions, exit commands, music.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/font.h"
#include "engine/scene/mesh_node.h"
#include "engine/texture.h"
#include "engine/timer.h"
#include "host/clock.h"
#include "host/messages.h"
#include "menulib/icon3d.h"
#include "menulib/icon_draw_styles.h"
#include "menulib/menu_pump.h"
#include "menulib/menu_sounds.h"
#include "menulib/mouse_pointer.h"
#include "menulib/screen_cycle.h"
#include "menulib/text_line.h"
#include "menulib/text_line_pool.h"
#include "platform/mouse.h"
#include "engine/render_driver.h"
#include "host/module.h"
#include "tests/menulib/data_kit.h"
#include "tests/menulib/frames.h"
#include "tests/support/forwarding_device.h"
#include "tests/support/recording_device.h"

namespace {

// Menu sounds that keep a log: "play 0", "shuffle 0", "play 1".
class LoggedSounds : public MenuSounds {
 public:
  bool IsGroupPlaying(int group) override { return group == kMenuMusicGroup && musicPlaying; }
  void PlayNext(int group, bool, float) override {
    log.push_back("play " + std::to_string(group));
    if (group == kMenuMusicGroup) musicPlaying = true;
  }
  void ShuffleCursor(int group) override { log.push_back("shuffle " + std::to_string(group)); }
  int Count(const std::string& entry) const {
    int n = 0;
    for (const std::string& e : log) n += e == entry;
    return n;
  }
  std::vector<std::string> log;
  bool musicPlaying = false;
};
LoggedSounds* g_sounds = nullptr;
MenuSounds* LoggedSource() { return g_sounds; }

// Two icons at rest at fixed points (no wobble): a choice at (240, 115) and
// the back icon at (585, 40); two lines.
const IconSpec kIcons[] = {
    {.model = "menu.dat/3dicons/start.3ds", .delayMs = 500, .x = 240, .y = 115,
     .draw = DrawSpinningIcon, .wobble = 0},
    {.model = "menu.dat/3dicons/x.3ds", .delayMs = 1000, .x = 585, .y = 40,
     .draw = DrawRockingIcon, .wobble = 0, .followLine = 1},
};
const LineSpec kLines[] = {{.font = LineFont::B, .sway = false, .exitCommand = 5},
                           {.font = LineFont::A}};
const TextSpec kTexts[] = {
    {.line = 0, .text = "Title", .delayMs = 500, .x = 16, .y = 12},
    {.line = 1, .text = "Back", .delayMs = 1000, .x = 585, .y = 55, .scale = 0.5f,
     .placement = TextPlacement::Centred},
};
const HotSpotSpec kSpots[] = {
    {.icon = 1, .state = StateQuit},
    {.icon = 0, .top = -30, .bottom = 30, .right = 320, .state = 2004},
};
const ScreenSpec kMenu{.icons = kIcons, .lines = kLines, .texts = kTexts, .hotSpots = kSpots,
                       .idleResult = 1000};

constexpr std::uint64_t kFrameMs = 20;

// A test screen that logs its hooks.
class LoggedScreen : public CycleScreen {
 public:
  explicit LoggedScreen(const ScreenSpec& spec) : CycleScreen(spec) {}
  std::vector<int> presses;
  std::vector<std::int32_t> exitCodes;  // line 0's command codes when the exit starts
  int frames = 0;

 protected:
  void Frame(ScreenRun&) override { ++frames; }
  void OnPress(ScreenRun&, int action) override { presses.push_back(action); }
  void OnExit(ScreenRun& run) override {
    exitCodes.assign(run.lines[0]->codes, run.lines[0]->codes + kTextCommandSlots);
  }
};

class CycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::InstallManualClock(5000);
    host::ClearMessages();
    MenuBackgroundCursor() = -1;
    g_sounds = &sounds;
    SetMenuSoundsSource(LoggedSource);
    fontA = menu_test::MenuFont2();
    fontB = menu_test::MenuFont1();
    pointer = std::make_unique<MousePointer>();
    ASSERT_EQ(pointer->notReady, 0);
    pointer->mouse = &mouse;
    // Start with the pointer away from every hot spot and no button down.
    Post(host::kMsgLButtonUp, 320, 470);
    PumpMenuMessages();
    device.onFrameEnd = [this] {
      const std::uint32_t elapsed = TimerMs() - runStart;
      if (script) script(elapsed);
      ++frames;
      device.ClearCalls();
      host::AdvanceManualClock(step ? step(elapsed) : kFrameMs);
    };
  }
  void TearDown() override {
    SetMenuSoundsSource(nullptr);
    g_sounds = nullptr;
    host::ClearMessages();
    host::RemoveManualClock();
  }
  static void Post(std::uint32_t id, int x, int y) { host::Post(nullptr, id, 0, x | y << 16); }

  // SetUp, Run, TearDown; the result, and how long Run took.
  ScreenState Show(CycleScreen& screen, bool withPointer = true) {
    screen.pointer = withPointer ? pointer.get() : nullptr;
    screen.SetUp(&device);
    runStart = TimerMs();
    const ScreenState result = screen.Run(&device, fontA.get(), fontB.get(), nullptr);
    took = TimerMs() - runStart;
    const Texture* environment = screen.environment;
    screen.TearDown(&device);
    EXPECT_FALSE(device.textures.IsOnDevice(environment));
    return result;
  }

  menu_test::InDataKit kit;
  RecordingDevice device;
  Mouse mouse;
  LoggedSounds sounds;
  std::unique_ptr<Font> fontA, fontB;
  std::unique_ptr<MousePointer> pointer;
  std::function<void(std::uint32_t elapsed)> script;  // at each end of frame
  std::function<std::uint64_t(std::uint32_t elapsed)> step;
  std::uint32_t runStart = 0, took = 0;
  int frames = 0;
};

// Long stretches of nothing go by in big steps.
std::uint64_t QuickIdle(std::uint32_t elapsed) {
  return elapsed > 3000 && elapsed < 118000 ? 1000 : kFrameMs;
}

TEST_F(CycleTest, AnUntouchedScreenLeavesAfterItsIdleTimeWithOneLeaveShot) {
  LoggedScreen screen(kMenu);
  step = QuickIdle;
  EXPECT_EQ(Show(screen), 1000);
  EXPECT_GE(took, 120000u + 1000u);
  EXPECT_LE(took, 120000u + 1100u);
  EXPECT_EQ(sounds.Count("play 1"), 1);
  // The music started once (it keeps playing), then its cursor was shuffled.
  ASSERT_GE(sounds.log.size(), 2u);
  EXPECT_EQ(sounds.log[0], "play 0");
  EXPECT_EQ(sounds.log[1], "shuffle 0");
  EXPECT_EQ(sounds.Count("play 0"), 1);
  // Line 0 leaves with its own exit command in every slot.
  EXPECT_EQ(screen.exitCodes, std::vector<std::int32_t>(kTextCommandSlots, 5));
}

TEST_F(CycleTest, MouseActivityRestartsTheIdlePeriodUnlessCountedFromTheStart) {
  const ScreenSpec fromStart{.icons = kIcons, .lines = kLines, .hotSpots = kSpots,
                             .idleMs = 8000, .idleFromStart = true, .idleResult = 1001};
  const ScreenSpec watched{.icons = kIcons, .lines = kLines, .hotSpots = kSpots, .idleMs = 8000,
                           .idleResult = 1001};
  // A one-pixel move every second, away from the hot spots.
  script = [](std::uint32_t elapsed) {
    if (elapsed % 1000 == 0 && elapsed < 20000) Post(host::kMsgMouseMove, 320 + elapsed / 1000 % 2, 470);
  };
  LoggedScreen a(fromStart);
  EXPECT_EQ(Show(a), 1001);
  EXPECT_GE(took, 9000u);
  EXPECT_LE(took, 9100u);
  LoggedScreen b(watched);
  EXPECT_EQ(Show(b), 1001);
  EXPECT_GE(took, 19000u + 8000u + 1000u - 1000u);
}

TEST_F(CycleTest, AClickOnAPlacedHotSpotChoosesItsStateAndLaterClicksChangeNothing) {
  script = [](std::uint32_t elapsed) {
    if (elapsed == 100) Post(host::kMsgLButtonDown, 20, 20);  // icons not placed yet
    if (elapsed == 200) Post(host::kMsgLButtonUp, 20, 20);
    if (elapsed == 3000) Post(host::kMsgLButtonDown, 240, 115);
    if (elapsed == 3100) Post(host::kMsgLButtonUp, 240, 115);
    if (elapsed == 3200) Post(host::kMsgLButtonDown, 585, 40);  // during the fade
  };
  LoggedScreen screen(kMenu);
  EXPECT_EQ(Show(screen), 2004);
  EXPECT_GE(took, 3000u + 1000u);
  EXPECT_LE(took, 3000u + 1100u);
  EXPECT_EQ(sounds.Count("play 1"), 1);
}

TEST_F(CycleTest, TheQuitMessageEndsRunAtOnce) {
  const ScreenSpec ownQuit{.icons = kIcons, .lines = kLines, .hotSpots = kSpots,
                           .idleResult = 1000, .quitResult = 77};
  const struct {
    const ScreenSpec* spec;
    bool click;
    ScreenState want;
  } cases[] = {{&kMenu, false, 1000}, {&ownQuit, false, 77}, {&ownQuit, true, 2004}};
  for (const auto& c : cases) {
    frames = 0;
    sounds.log.clear();
    script = [&c](std::uint32_t elapsed) {
      if (c.click && elapsed == 3000) Post(host::kMsgLButtonDown, 240, 115);
      if (elapsed == 3040) host::PostQuit();
    };
    LoggedScreen screen(*c.spec);
    EXPECT_EQ(Show(screen), c.want);
    EXPECT_EQ(frames, 3040 / 20 + 1);
    Post(host::kMsgLButtonUp, 320, 470);
    PumpMenuMessages();
  }
}

TEST_F(CycleTest, WithoutAUsableBackgroundRunDrawsNothingAndQuits) {
  const ScreenSpec missing{.background = "menu.dat/none.jpg", .overlay = "menu.dat/img11.jpg",
                           .lines = kLines};
  LoggedScreen screen(missing);
  EXPECT_EQ(Show(screen), StateQuit);
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(device.Count("FramePhase"), 0);
  EXPECT_TRUE(sounds.log.empty());
  // A screen that needs all its icons refuses a missing one.
  const IconSpec missingIcon[] = {{.model = "menu.dat/3dicons/none.3ds"}};
  const ScreenSpec strict{.icons = missingIcon, .lines = kLines, .requireAllIcons = true};
  LoggedScreen strictScreen(strict);
  EXPECT_EQ(Show(strictScreen), StateQuit);
  EXPECT_EQ(frames, 0);
}

TEST_F(CycleTest, AFrameDrawsInTheFixedOrderWithTheCornerLogoAndPointerLast) {
  std::vector<DeviceCall> frame;
  device.onFrameEnd = [&] {
    const std::uint32_t elapsed = TimerMs() - runStart;
    if (elapsed == 3000) {
      frame = device.calls;
      host::PostQuit();
    }
    device.ClearCalls();
    host::AdvanceManualClock(kFrameMs);
  };
  LoggedScreen screen(kMenu);
  Show(screen);
  ASSERT_FALSE(frame.empty());
  EXPECT_EQ(frame.front().Text(), "FramePhase(0)");
  EXPECT_EQ(frame[1].Text(), "SetClearColour(0.1, 0.1, 0.2)");
  EXPECT_EQ(frame[2].Text(), "Clear(15)");
  EXPECT_EQ(frame.back().Text(), "FramePhase(2)");
  // Icons are meshes of the icon scene; the lines draw as font quads after them.
  int lastMesh = -1, firstQuad = -1, logo = -1, pointerQuad = -1;
  const Texture* logoTexture = nullptr;
  for (int i = 0; i < int(frame.size()); ++i) {
    if (frame[i].op == "DrawMesh") lastMesh = i;
    if (frame[i].op == "DrawQuad" && firstQuad < 0) firstQuad = i;
    if (frame[i].op == "DrawPolygon" && frame[i].vertices[0].position.x == 512.0f) logo = i;
    if (frame[i].op == "DrawPolygon") pointerQuad = i;
    if (frame[i].op == "SetMaterial" && logo < 0) logoTexture = frame[i].material.texture;
  }
  // The corner logo's texture went back to the device when Run ended.
  EXPECT_FALSE(device.textures.IsOnDevice(logoTexture));
  ASSERT_GE(lastMesh, 0);
  ASSERT_GT(firstQuad, lastMesh);
  ASSERT_GT(logo, firstQuad);
  ASSERT_GT(pointerQuad, logo);
  EXPECT_FLOAT_EQ(frame[std::size_t(pointerQuad)].vertices[0].position.x, 320.0f);
  EXPECT_FLOAT_EQ(frame[std::size_t(pointerQuad)].vertices[0].position.y, 470.0f);
  // Fully open at 3 s: the corner logo at detail fade 1.
  EXPECT_FLOAT_EQ(frame[std::size_t(logo)].vertices[0].a, 0.3f);
  EXPECT_FLOAT_EQ(frame[std::size_t(logo)].vertices[2].a, 1.0f);
}

TEST_F(CycleTest, HotSpotActionsFollowTheirLatchGroupAndChoiceRules) {
  const HotSpotSpec spots[] = {
      {.icon = 0, .action = 1, .latched = true},          // once per press
      {.icon = 0, .action = 2},                           // every frame held
      {.icon = 0, .action = 3, .group = 1},               // first of its group
      {.icon = 0, .action = 4, .group = 1},               // stopped by 3
      {.icon = 1, .state = 2000, .action = 5, .beforeChoiceOnly = true},
  };
  const ScreenSpec spec{.icons = kIcons, .lines = kLines, .hotSpots = spots, .idleResult = 1000};
  script = [](std::uint32_t elapsed) {
    if (elapsed == 3000) Post(host::kMsgLButtonDown, 240, 115);  // held 5 frames
    if (elapsed == 3100) Post(host::kMsgLButtonUp, 240, 115);
    if (elapsed == 3200) Post(host::kMsgLButtonDown, 240, 115);  // one frame
    if (elapsed == 3220) Post(host::kMsgLButtonUp, 240, 115);
    if (elapsed == 3300) Post(host::kMsgLButtonDown, 585, 40);   // chooses
    if (elapsed == 3320) Post(host::kMsgLButtonUp, 585, 40);
    if (elapsed == 3400) Post(host::kMsgLButtonDown, 585, 40);   // during the fade
  };
  LoggedScreen screen(spec);
  EXPECT_EQ(Show(screen), 2000);
  const std::vector<int> press5 = {1, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3};
  std::vector<int> want = press5;
  want.insert(want.end(), {1, 2, 3, 5});
  EXPECT_EQ(screen.presses, want);
}

TEST_F(CycleTest, PooledLinesComeFromThePoolAndGoBackWhenRunEnds) {
  const LineSpec lines[] = {{.font = LineFont::B}, {.font = LineFont::A, .pooled = true},
                            {.font = LineFont::A, .pooled = true}};
  const ScreenSpec spec{.icons = kIcons, .lines = lines, .hotSpots = kSpots, .idleResult = 1000};
  script = [](std::uint32_t elapsed) {
    if (elapsed == 200) host::PostQuit();
  };
  LoggedScreen screen(spec);
  EXPECT_EQ(Show(screen), 1000);
  const TextLinePool& pool = GetTextLinePool();
  for (int i = 0; i < kPooledTextLines; ++i) EXPECT_EQ(pool.inUse[i], -1) << i;
}

// Custom background and overlay draws, no corner logo, and the two music
// orders.
int g_backgroundDraws = 0, g_overlayDraws = 0;
float g_lastBase = -1, g_lastDetail = -1;
void CountBackground(RenderDevice*, TiledPicture*, float base, float detail, float) {
  ++g_backgroundDraws;
  g_lastBase = base;
  g_lastDetail = detail;
}
void CountOverlay(RenderDevice*, TiledPicture*, float, float, float) { ++g_overlayDraws; }

TEST_F(CycleTest, SpecVariantsChangeTheDrawsAndTheMusic) {
  const struct {
    MusicOrder music;
    std::vector<std::string> log;
  } cases[] = {
      {MusicOrder::ShuffleThenPlay, {"shuffle 0", "play 0", "play 1"}},
      {MusicOrder::PlayThenShuffle, {"play 0", "shuffle 0", "play 1"}},
      {MusicOrder::None, {"play 1"}},
  };
  for (const auto& c : cases) {
    const ScreenSpec spec{.background = "menu.dat/img01.jpg", .overlay = "menu.dat/img11.jpg",
                          .icons = kIcons, .lines = kLines, .idleMs = 1000, .idleResult = 1001,
                          .cornerLogo = false, .music = c.music,
                          .drawBackground = CountBackground, .drawOverlay = CountOverlay};
    g_backgroundDraws = g_overlayDraws = frames = 0;
    sounds.log.clear();
    sounds.musicPlaying = false;
    bool logoDrawn = false;
    script = [&](std::uint32_t) {
      for (const DeviceCall& call : device.calls)
        if (call.op == "DrawPolygon" && call.vertices[0].position.x == 512.0f) logoDrawn = true;
    };
    MenuBackgroundCursor() = 5;
    LoggedScreen screen(spec);
    EXPECT_EQ(Show(screen), 1001);
    EXPECT_EQ(MenuBackgroundCursor(), 5);  // fixed pictures leave the table alone
    EXPECT_EQ(g_backgroundDraws, frames);
    EXPECT_EQ(g_overlayDraws, frames);
    EXPECT_NEAR(g_lastBase, 0.04f, 1e-4f);  // the last frame: one 20 ms step from 0
    EXPECT_EQ(g_lastDetail, 0.0f);
    EXPECT_FALSE(logoDrawn);
    EXPECT_EQ(sounds.log, c.log);
  }
}

// A screen hides an icon: it is neither drawn nor pressed.
class HidingScreen : public LoggedScreen {
 public:
  using LoggedScreen::LoggedScreen;

 protected:
  void Frame(ScreenRun& run) override { run.iconShown[0] = false; }
  void AfterLoop(ScreenRun& run) override {
    hiddenAtEnd = (run.IconAt(0)->GetMeshObject()->flags & kNodeHidden) != 0;
    shownAtEnd = (run.IconAt(1)->GetMeshObject()->flags & kNodeHidden) == 0;
  }
  float IconTime(const ScreenRun& run, int icon, float t) override {
    times.push_back(CycleScreen::IconTime(run, icon, t));
    return times.back();
  }

 public:
  std::vector<float> times;
  bool hiddenAtEnd = false, shownAtEnd = false;
};

TEST_F(CycleTest, AHiddenIconIsNeitherDrawnNorPressed) {
  IconSpec icons[] = {kIcons[0], kIcons[1]};
  icons[1].timeScale = 0.5f;
  icons[1].timeOffset = 700.0f;
  const ScreenSpec spec{.icons = icons, .lines = kLines, .hotSpots = kSpots, .idleMs = 5000,
                        .idleResult = 1000};
  script = [](std::uint32_t elapsed) {
    if (elapsed == 3000) Post(host::kMsgLButtonDown, 240, 115);
  };
  HidingScreen screen(spec);
  EXPECT_EQ(Show(screen), 1000);  // the click chose nothing: the idle result
  // Only icon 1 was drawn, at t x 0.5 + 700 (t = 0 in the first frame).
  ASSERT_FALSE(screen.times.empty());
  EXPECT_FLOAT_EQ(screen.times[0], 700.0f);
  EXPECT_EQ(int(screen.times.size()), frames);
  EXPECT_TRUE(screen.hiddenAtEnd);
  EXPECT_TRUE(screen.shownAtEnd);
}

// A choice made while the screen still opens: the base fade falls from where
// it got to, and Run ends as soon as it is exactly 0.
class EarlyChoice : public LoggedScreen {
 public:
  using LoggedScreen::LoggedScreen;
  float baseAtChoice = -1;

 protected:
  void Frame(ScreenRun& run) override {
    if (run.now - run.startMs >= 100 && run.next == 0) {
      run.Choose(2004);
      baseAtChoice = run.baseFade;
    }
  }
};

TEST_F(CycleTest, AnExitDuringTheOpeningFallsFromTheLevelReached) {
  EarlyChoice screen(kMenu);
  EXPECT_EQ(Show(screen), 2004);
  // Frame 5 (100 ms) sees four 20 ms steps (the first frame has none) and
  // chooses; its own step brings the base fade to 0.2, the exit starts, and
  // five frames of 0.04 bring it to exactly 0: Run ends after frame 10.
  EXPECT_NEAR(screen.baseAtChoice, 0.16f, 1e-5f);
  EXPECT_EQ(took, 220u);
}

TEST_F(CycleTest, WithoutAPointerTheMouseIsWatchedButNothingIsPressedOrDrawn) {
  const ScreenSpec spec{.icons = kIcons, .lines = kLines, .hotSpots = kSpots, .idleMs = 5000,
                        .idleResult = 1000};
  bool pointerDrawn = false;
  script = [&](std::uint32_t elapsed) {
    for (const DeviceCall& call : device.calls)
      if (call.op == "SetMaterial" && call.material.texture == pointer->frames[0]) pointerDrawn = true;
    if (elapsed == 3000) Post(host::kMsgLButtonDown, 240, 115);  // on a placed hot spot
    if (elapsed == 3100) Post(host::kMsgLButtonUp, 240, 115);
    if (elapsed % 1000 == 0 && elapsed >= 4000 && elapsed <= 8000)
      Post(host::kMsgMouseMove, 240 + int(elapsed / 1000 % 2), 115);
  };
  LoggedScreen screen(spec);
  EXPECT_EQ(Show(screen, false), 1000);
  EXPECT_FALSE(pointerDrawn);
  EXPECT_GE(took, 8000u + 5000u + 1000u);  // the moves held the time-out off
  EXPECT_LE(took, 8000u + 5000u + 1200u);
}

// The same screen through the real module: a frame of the open screen with
// its icons, letters, corner logo and the pointer over a hot spot.
TEST_F(CycleTest, DrawsAnOpenScreenThroughTheModule) {
  RenderDriver driver("renderer-gl.so");
  ASSERT_TRUE(driver.IsOk()) << host::ModuleError();
  RenderDevice* real = driver.Device();
  ASSERT_NE(real, nullptr);
  ASSERT_EQ(real->Open(640, 480), 1);
  {
    ForwardingDevice forward(real);
    for (Font* font : {fontA.get(), fontB.get()}) font->atlas->Upload(&forward);
    pointer->Upload(&forward);
    int colours = 0;
    double logo = 0, left = 0;
    std::uint32_t elapsed = 0;
    forward.onFrameEnd = [&] {
      if (elapsed == 2000) Post(host::kMsgMouseMove, 250, 120);
      if (elapsed == 3000) {
        Image* frame = real->GrabFrame(3);
        ASSERT_NE(frame, nullptr);
        colours = menu_test::Colours(frame);
        logo = menu_test::Brightness(frame, 560, 420, 60, 40);
        left = menu_test::Brightness(frame, 0, 420, 60, 40);
        menu_test::KeepFrame(frame, "menu-cycle");
        real->ReleaseFrame();
        host::PostQuit();
      }
      elapsed += kFrameMs;
      host::AdvanceManualClock(kFrameMs);
    };
    LoggedScreen screen(kMenu);
    screen.pointer = pointer.get();
    screen.SetUp(&forward);
    EXPECT_EQ(screen.Run(&forward, fontA.get(), fontB.get(), nullptr), 1000);
    screen.TearDown(&forward);
    pointer->Release(&forward);
    EXPECT_GT(colours, 256);
    EXPECT_GT(logo, left);  // the corner logo brightens the bottom right
  }
  real->textureManager->ReleaseAll();
  real->Close();
}

}  // namespace
