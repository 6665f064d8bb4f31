/*
 * Runs a menu screen from its ScreenSpec: SetUp makes the resources, Run loops over frames until
 * the screen has faded out, and TearDown frees what SetUp made. The vectors keep one entry per
 * spec entry, with null for a dropped item, so an index means the same thing in the spec, the
 * vectors and the ScreenRun. Hooks and hot spots record a choice in run.next; that choice or the
 * idle time-out makes Run call StartExit, and RunFrame then lowers the fades until the loop can
 * end.
 */
#include "menulib/screen_cycle.h"

#include <memory>
#include <new>

#include "engine/material.h"
#include "engine/math/render_vertex.h"
#include "engine/render_device.h"
#include "engine/scene/mesh_node.h"
#include "engine/texture.h"
#include "engine/timer.h"
#include "menulib/corner_logo.h"
#include "menulib/device_textures.h"
#include "menulib/hot_spot.h"
#include "menulib/icon3d.h"
#include "menulib/icon_draw_styles.h"
#include "menulib/icon_scene.h"
#include "menulib/menu_pump.h"
#include "menulib/menu_sounds.h"
#include "menulib/mouse_pointer.h"
#include "menulib/picture.h"
#include "menulib/text_line.h"
#include "menulib/menu_backdrop.h"
#include "menulib/text_items.h"
#include "menulib/text_line_pool.h"
#include "menulib/tiled_picture.h"
#include "platform/image.h"
#include "platform/mouse.h"

namespace {

constexpr const char* kEnvironmentFile = "menu.dat/3dicons/env.jpg";
constexpr const char* kCornerLogoFile = "menu.dat/orvalogo/logodown.jpg";
// One second adds 70 to the animation clock, a 16 ms frame 1.12.
constexpr float kClockPerMs = 0.07f;
constexpr int kExitCommandRepeats = 16;
constexpr int kExitCommandDelayMs = 1;

// Null counts as not ready because SetUp allocates without throwing.
bool NotReady(const TiledPicture* picture) { return picture == nullptr || picture->notReady != 0; }

// Decides whether Run and StartExit empty the shared pool; a screen without pooled lines leaves it
// alone.
bool UsesPool(const ScreenSpec& spec) {
  for (const LineSpec& line : spec.lines)
    if (line.pooled) return true;
  return false;
}

}  // namespace

// The frame's own time: a later reading would lie after `now`, and the idle
// test's unsigned now - last activity would wrap and start the exit at once.
void ScreenRun::MarkActivity() { lastActivity = now; }

TextLine* ScreenRun::LineAt(int index) const {
  return index >= 0 && index < int(lines.size()) ? lines[std::size_t(index)] : nullptr;
}

// Null for an index out of range and also for an icon that SetUp dropped, so callers need one test
// for both.
Icon3D* ScreenRun::IconAt(int index) const {
  if (screen == nullptr || index < 0 || index >= int(screen->icons.size())) return nullptr;
  return screen->icons[std::size_t(index)];
}

// ---- SetUp and TearDown ------------------------------------------------------------

void CycleScreen::SetUp(RenderDevice* device) {
  if (spec_.iconLight != kKeepIconLight) SetIconLight(spec_.iconLight);

  // A missing environment texture is tolerated: the icons go without chrome.
  environment = nullptr;
  {
    const Image image(kEnvironmentFile);
    if (image.IsOk() && image.valid != 0) {
      environment = Texture::FromImage(&image, kEnvironmentFile, 24, 0u);
      if (environment->Failed() || environment->valid == 0) {
        delete environment;
        environment = nullptr;
      }
    }
  }

  // Sized to the spec first, so a dropped icon leaves a null in its slot and the later ones keep
  // their index.
  icons.assign(spec_.icons.size(), nullptr);
  for (std::size_t i = 0; i < spec_.icons.size(); ++i) {
    const IconSpec& s = spec_.icons[i];
    // Chrome icons are handed the environment texture, so it has to be made before this loop.
    auto* icon = new (std::nothrow) Icon3D(s.model, s.textureDir, s.chrome ? environment : nullptr);
    if (icon != nullptr && icon->notReady != 0 && !s.keepIfNotReady) {
      delete icon;
      icon = nullptr;
    }
    icons[i] = icon;
  }

  const char* backgroundFile = spec_.background;
  const char* overlayFile = spec_.overlay;
  if (backgroundFile == nullptr) {
    // The order matters: NextMenuBackground moves the cursor and CurrentMenuOverlay reads the row
    // it moved to, so both files come from the same row. The spec's overlay is not used in this
    // case.
    backgroundFile = NextMenuBackground();
    overlayFile = CurrentMenuOverlay();
  }
  background = new (std::nothrow) TiledPicture(backgroundFile);
  overlay = new (std::nothrow) TiledPicture(overlayFile);

  pictures.assign(spec_.pictures.size(), nullptr);
  for (std::size_t i = 0; i < spec_.pictures.size(); ++i) {
    auto* picture = new (std::nothrow) Picture(spec_.pictures[i].file);
    if (picture != nullptr && picture->notReady != 0) {
      delete picture;
      picture = nullptr;
    }
    pictures[i] = picture;
  }

  if (background != nullptr) background->Upload(device);
  if (overlay != nullptr) overlay->Upload(device);
  for (Icon3D* icon : icons)
    if (icon != nullptr) icon->Upload(device);
  for (Picture* picture : pictures)
    if (picture != nullptr) picture->Upload(device);
  if (environment != nullptr) environment->Upload(device);
  SetAdditiveBlend(overlay);
}

void CycleScreen::TearDown(RenderDevice* device) {
  if (background != nullptr) background->Release(device);
  if (overlay != nullptr) overlay->Release(device);
  // Each item is released from the device before it is deleted, and its slot is set to null. Icons
  // go before the environment texture that chrome icons were built with.
  for (Icon3D*& icon : icons) {
    if (icon == nullptr) continue;
    icon->Release(device);
    delete icon;
    icon = nullptr;
  }
  for (Picture*& picture : pictures) {
    if (picture == nullptr) continue;
    picture->Release(device);
    delete picture;
    picture = nullptr;
  }
  ReleaseFromDevice(device, environment);
  delete environment;
  environment = nullptr;
  delete background;
  background = nullptr;
  delete overlay;
  overlay = nullptr;
  if (spec_.iconLightAfter != kKeepIconLight) SetIconLight(spec_.iconLightAfter);
}

// ---- Run ----------------------------------------------------------------------------

ScreenState CycleScreen::Run(RenderDevice* device, Font* fontA, Font* fontB, Keyboard* keyboard) {
  // These guards come before any line is acquired or made, so returning here leaves nothing to
  // undo.
  if (device == nullptr || NotReady(background) || NotReady(overlay)) return StateQuit;
  // SetUp tolerates a missing environment or icon; a screen that cannot do without them ends here.
  // An icon kept by keepIfNotReady is not null and passes.
  if (spec_.requireAllIcons) {
    if (environment == nullptr) return StateQuit;
    for (Icon3D* icon : icons)
      if (icon == nullptr) return StateQuit;
  }

  ScreenRun run;
  run.screen = this;
  run.device = device;
  run.fontA = fontA;
  run.fontB = fontB;
  run.keyboard = keyboard;
  run.mouse = pointer != nullptr ? pointer->mouse : nullptr;
  run.iconShown.assign(icons.size(), true);
  run.latches.assign(spec_.hotSpots.size(), 0);

  // Own lines are made for this Run; pooled ones come from the pool.
  std::vector<std::unique_ptr<TextLine>> ownLines;
  // One entry per LineSpec, in order, whether own or pooled, so run.lines[i] belongs to
  // spec_.lines[i].
  for (const LineSpec& line : spec_.lines) {
    if (line.pooled) {
      run.lines.push_back(AcquireTextLine());
    } else {
      ownLines.push_back(std::make_unique<TextLine>(kScreenLineLetters));
      run.lines.push_back(ownLines.back().get());
    }
  }
  const std::unique_ptr<CornerLogo> logo =
      spec_.cornerLogo ? std::make_unique<CornerLogo>(device, kCornerLogoFile) : nullptr;

  for (const TextSpec& text : spec_.texts) {
    TextLine* line = run.LineAt(text.line);
    // A non-null line also proves that the index is in range for spec_.lines below.
    if (line == nullptr) continue;
    Font* font = run.FontOf(spec_.lines[std::size_t(text.line)].font);
    if (text.placement == TextPlacement::Centred)
      AddCentredTextItem(line, font, text.delayMs, text.x, text.y, text.scale, text.text);
    else
      AddTextItem(line, font, text.delayMs, text.x, text.y, text.scale, text.text);
  }
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const IconSpec& s = spec_.icons[i];
    // An icon without flyIn is not started here; a hook has to do it if the icon is to move.
    if (s.flyIn && icons[i] != nullptr) StartIconMove(s.delayMs, s.endSize, icons[i], s.x, s.y);
  }
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const PictureSpec& s = spec_.pictures[i];
    if (pictures[i] != nullptr) StartPictureMove(s.delayMs, s.endSize, pictures[i], s.x, s.y);
  }

  // All four times begin with one reading, so the idle time starts at 0 and the first frameMs
  // covers only the time since here.
  run.now = run.previousNow = run.lastActivity = run.startMs = TimerMs();
  BeforeLoop(run);

  // The readings before the first frame differ, so the first frame counts
  // as activity.
  int mouse[3] = {0, 0, 0}, older[3] = {1, 1, 1};
  bool quit = false;
  for (;;) {
    if (!PumpMenuMessages()) {
      // Quitting skips the exit sequence and the fade; AfterLoop and the final pool release still
      // run.
      quit = true;
      break;
    }
    // Compares the readings of the last two frames, so a movement counts one frame after it is
    // read. The activity time is taken before run.now below and so does not lie after it.
    if (mouse[0] != older[0] || mouse[1] != older[1] || mouse[2] != older[2])
      run.lastActivity = TimerMs();
    for (int i = 0; i < 3; ++i) older[i] = mouse[i];
    mouse[0] = Mouse::X();
    mouse[1] = Mouse::Y();
    mouse[2] = Mouse::Buttons();

    // The old time is saved before the new reading; for 5000 and then 5016, frameMs is 16.
    run.previousNow = run.now;
    run.now = TimerMs();
    run.frameMs = int(run.now - run.previousNow);
    RunFrame(run, logo.get());

    MenuSounds* sounds = CurrentMenuSounds();
    // Tested each frame: pieces are played without looping, so when one ends the next starts here.
    // PlayThenShuffle begins with the piece at the cursor, ShuffleThenPlay with a random one.
    if (sounds != nullptr && spec_.music != MusicOrder::None &&
        !sounds->IsGroupPlaying(kMenuMusicGroup)) {
      if (spec_.music == MusicOrder::ShuffleThenPlay) sounds->ShuffleCursor(kMenuMusicGroup);
      sounds->PlayNext(kMenuMusicGroup, false, 1.0f);
      if (spec_.music == MusicOrder::PlayThenShuffle) sounds->ShuffleCursor(kMenuMusicGroup);
    }

    const std::uint32_t since = spec_.idleFromStart ? run.startMs : run.lastActivity;
    // The comparison is strict: with 120000 ms the exit starts at 120001. Testing exiting keeps
    // StartExit to one call, since run.next stays set during the fade.
    if ((run.now - since > spec_.idleMs || run.next != 0) && !run.exiting) StartExit(run);
    // The base fade also starts at 0, so exiting must be tested too. The equality holds because
    // the fade is clamped to exactly 0.0; at 0.002 per ms each of the two levels takes about 500
    // ms from full.
    if (run.exiting && run.baseFade == 0.0f) break;
  }

  AfterLoop(run);
  // A choice made earlier or in AfterLoop wins, even over the quit message. Without one the idle
  // result applies, replaced after a quit if the spec names its own result.
  if (run.next == 0) {
    run.next = spec_.idleResult;
    if (quit && spec_.quitResult != kSameAsIdle) run.next = spec_.quitResult;
  }
  // Needed besides the release in StartExit, because a quit can end the loop without passing
  // through it.
  if (UsesPool(spec_)) ReleaseAllTextLines();
  return run.next;
}

void CycleScreen::RunFrame(ScreenRun& run, CornerLogo* logo) {
  RenderDevice* device = run.device;
  device->FramePhase(kFrameBegin);
  const float clear[3] = {0.1f, 0.1f, 0.2f};
  device->SetClearColour(clear);
  ClearDevice(device);

  // Pooled lines are left out here; DrawAllTextLines gets the clock for them.
  for (std::size_t i = 0; i < spec_.lines.size(); ++i)
    if (spec_.lines[i].sway && !spec_.lines[i].pooled) SwayTextLine(run.lines[i], run.t);

  // Runs before anything is drawn, so a change to iconShown or the fades shows in this same frame.
  Frame(run);

  (spec_.drawBackground != nullptr ? spec_.drawBackground : DrawMenuBackground)(
      device, background, run.baseFade, run.detailFade, run.t);
  device->FramePhase(kFrameFlush);
  (spec_.drawOverlay != nullptr ? spec_.drawOverlay : DrawMenuOverlay)(
      device, overlay, run.baseFade, run.detailFade, run.t);
  device->FramePhase(kFrameFlush);

  for (std::size_t i = 0; i < icons.size(); ++i) {
    const IconSpec& s = spec_.icons[i];
    if (icons[i] == nullptr) continue;
    // An icon not shown is neither placed nor drawn by the icon scene.
    if (MeshNode* node = icons[i]->GetMeshObject()) {
      if (run.iconShown[i])
        node->flags &= ~kNodeHidden;
      else
        node->flags |= kNodeHidden;
    }
    if (s.draw == nullptr || !run.iconShown[i]) continue;
    // Only icons get their time through IconTime, which a screen can override; pictures below take
    // run.t as it is.
    s.draw(device, s.wobble, s.speed, run.LineAt(s.followLine), IconTime(run, int(i), run.t),
           icons[i]);
  }
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const PictureSpec& s = spec_.pictures[i];
    if (pictures[i] == nullptr || s.draw == nullptr) continue;
    s.draw(device, s.wobble, s.speed, run.LineAt(s.followLine), run.t, pictures[i]);
  }
  // Comes after all icons are placed, and after the pictures, which are drawn directly in the loop
  // above.
  RenderIconScene(device);

  AfterIcons(run);

  // The first pooled entry draws the whole pool in its own font. For own, pooled, own, pooled the
  // order is first line, pool, third line, and the last entry draws nothing.
  bool poolDrawn = false;
  for (std::size_t i = 0; i < spec_.lines.size(); ++i) {
    const LineSpec& line = spec_.lines[i];
    if (!line.pooled) {
      run.lines[i]->Draw(device, run.FontOf(line.font));
    } else if (!poolDrawn) {
      DrawAllTextLines(device, run.FontOf(line.font), run.t);
      poolDrawn = true;
    }
  }

  AfterLines(run);
  TestHotSpots(run);

  if (logo != nullptr) {
    device->FramePhase(kFrameFlush);
    RenderVertex quad[4] = {};
    logo->Draw(device, run.detailFade, quad);
  }
  // Drawn last so that the pointer lies over everything else.
  if (pointer != nullptr) {
    device->FramePhase(kFrameFlush);
    pointer->Draw(device);
  }

  // Stepped after drawing, so the first frame shows fades of 0 unless a hook changed them. Run
  // tests the base fade after this step.
  StepScreenFade(run.exiting ? 1 : 0, &run.baseFade, &run.detailFade, run.frameMs);
  run.t += float(run.frameMs) * kClockPerMs;
  device->FramePhase(kFrameEnd);
}

void CycleScreen::TestHotSpots(ScreenRun& run) {
  // Holds one group number, and a press in another group replaces it. Keep the spots of a group
  // next to each other in the spec: in the order 1, 2, 1, a press on the second spot lets the
  // third be tested again.
  int stoppedGroup = 0;
  for (std::size_t i = 0; i < spec_.hotSpots.size(); ++i) {
    const HotSpotSpec& spot = spec_.hotSpots[i];
    if (spot.group != 0 && spot.group == stoppedGroup) continue;
    Icon3D* icon = run.IconAt(spot.icon);
    // A hidden or dropped icon is skipped before its latch is touched, so the latch keeps its last
    // value.
    if (icon == nullptr || !run.iconShown[std::size_t(spot.icon)]) continue;
    GrowHotSpotRect(icon, spot.top, spot.left, spot.bottom, spot.right);
    const bool pressed = TestHotSpot(run.device, run.mouse, icon, run.t) != 0;
    if (!pressed) {
      run.latches[i] = 0;
      continue;
    }
    if (spot.group != 0) stoppedGroup = spot.group;
    // A latched action fires in the first pressed frame and not again until a frame finds the spot
    // not pressed. OnPress comes before Choose below, so a state the hook chooses stands over
    // spot.state.
    if (spot.action != 0 && !(spot.latched && run.latches[i] != 0) &&
        !(spot.beforeChoiceOnly && run.next != 0))
      OnPress(run, spot.action);
    run.latches[i] = 1;
    if (spot.state != 0) run.Choose(spot.state);
  }
}

void CycleScreen::StartExit(ScreenRun& run) {
  if (MenuSounds* sounds = CurrentMenuSounds())
    sounds->PlayNext(kMenuLeaveShotGroup, false, 1.0f);
  for (std::size_t i = 0; i < spec_.lines.size(); ++i) {
    if (spec_.lines[i].pooled) continue;
    // Own lines are told to leave by the queued commands, while pooled ones are simply released
    // below.
    for (int k = 0; k < kExitCommandRepeats; ++k)
      run.lines[i]->Queue(spec_.lines[i].exitCommand, kExitCommandDelayMs);
  }
  if (UsesPool(spec_)) ReleaseAllTextLines();
  for (Icon3D* icon : icons)
    if (icon != nullptr) icon->StartClock(0, 1);
  for (Picture* picture : pictures)
    if (picture != nullptr) picture->StartClock(0, 1);
  // Set before OnExit, so the hook already sees the run as exiting.
  run.exiting = true;
  OnExit(run);
}

// ---- Hooks ----------------------------------------------------------------------------

void CycleScreen::BeforeLoop(ScreenRun&) {}
void CycleScreen::Frame(ScreenRun&) {}
void CycleScreen::AfterIcons(ScreenRun&) {}
void CycleScreen::AfterLines(ScreenRun&) {}
void CycleScreen::OnPress(ScreenRun&, int) {}
// With timeScale 0.5 and timeOffset 10, a clock of 100 gives the icon 60; a different offset puts
// icons out of step with each other.
float CycleScreen::IconTime(const ScreenRun&, int icon, float t) {
  const IconSpec& s = spec_.icons[std::size_t(icon)];
  return t * s.timeScale + s.timeOffset;
}
void CycleScreen::OnExit(ScreenRun&) {}
void CycleScreen::AfterLoop(ScreenRun&) {}
