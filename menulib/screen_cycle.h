// The one run cycle of the menu screens. A screen is a ScreenSpec (its
// pictures, icons, text lines, texts, hot spots, time-out and results) plus,
// where it needs logic of its own, a few overridden hooks of CycleScreen.
// SetUp, Run and TearDown below do everything the screens share:
//
//   SetUp     icon light, environment texture, icons (dropped when not ready
//             unless kept), background and overlay (the table's next row or
//             the spec's fixed files), pictures, uploads, additive overlay.
//   Run       guard, own and pooled text lines, the spec's texts, icon and
//             picture fly-ins, then per frame: pump, activity watch, clear,
//             sway, Frame hook, background and overlay, icons and pictures
//             in list order, icon scene, AfterIcons hook, lines in list
//             order, AfterLines hook, hot spots in list order, corner logo,
//             pointer, fade and clock, end of frame, music, exit trigger.
//             The exit plays the leave shot, queues each own line's exit
//             command 16 times, empties the pool when asked, sends every icon
//             and picture off, and ends when the base fade is exactly 0.
//   TearDown  releases and deletes everything SetUp made; resets icon light.
//
// docs/menu-screens.md tells a screen author how to write a screen as data.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "menulib/menu_screen.h"

class CornerLogo;
class Font;
class Icon3D;
class Keyboard;
class Material;
class Mouse;
class Picture;
class RenderDevice;
class TextLine;
class Texture;
class TiledPicture;

// An icon draw style (DrawSpinningIcon, DrawRockingIcon, ...).
using IconDrawFn = void (*)(RenderDevice* device, int wobble, float speed, const TextLine* line,
                               float t, Icon3D* icon);
// A picture draw style (DrawPictureButton).
using PictureDrawFn = void (*)(RenderDevice* device, int wobble, float speed,
                                  const TextLine* line, float t, Picture* picture);
// A background or overlay draw (DrawMenuBackground, DrawMenuOverlay, or a
// screen's own).
using MenuPictureDrawFn = void (*)(RenderDevice* device, TiledPicture* picture, float baseFade,
                                 float detailFade, float t);

// Which of Run's two fonts a line or text uses.
enum class LineFont : std::uint8_t { A, B };

inline constexpr int kScreenLineLetters = 512;
inline constexpr std::uint32_t kDefaultIdleMs = 120000;
inline constexpr const char* kMenuIconFolder = "menu.dat/3dicons/";
inline constexpr const char* kRecordIconFolder = "menu.dat/gameicon/";

struct IconSpec {
  const char* model = nullptr;                  // full file name of the 3DS model
  const char* textureDir = kMenuIconFolder;     // where its textures are
  bool chrome = true;                           // built with the environment texture
  bool keepIfNotReady = false;                  // a decoration: kept (and never drawn) when not ready
  bool flyIn = true;                            // Run starts its fly-in before the loop
  int delayMs = 1000;                           // fly-in: start delay, end size, target
  float endSize = 1.0f;
  int x = 0, y = 0;
  IconDrawFn draw = nullptr;                 // null: never drawn
  float speed = 0.01f;
  int wobble = 1;
  int followLine = 0;                           // index into lines: the line it follows when leaving
  float timeScale = 1.0f, timeOffset = 0.0f;    // the style's time = t x scale + offset
};

struct PictureSpec {
  const char* file = nullptr;
  int delayMs = 1000;  // fly-in (StartPictureMove)
  float endSize = 1.0f;
  int x = 0, y = 0;
  PictureDrawFn draw = nullptr;
  float speed = 0.0f;
  int wobble = 1;
  int followLine = 0;
};

struct LineSpec {
  LineFont font = LineFont::A;
  bool sway = true;      // SwayTextLine each frame (pooled lines always sway)
  int exitCommand = 0;   // queued 16 times at the exit: 0 letters shown, 5 all
  bool pooled = false;   // taken from the shared pool at Run's start; the
                         // first pooled entry draws the whole pool here
};

enum class TextPlacement : std::uint8_t { Left, Centred };

struct TextSpec {
  int line = 0;  // index into lines
  const char* text = nullptr;
  int delayMs = 500;
  int x = 0, y = 0;
  float scale = 1.0f;
  TextPlacement placement = TextPlacement::Left;
};

// One button: each frame the icon's rectangle is grown by the margins (and
// kept so for the frame: a second spot on the same icon grows it further) and
// tested against the pointer.
struct HotSpotSpec {
  int icon = 0;                                  // index into icons
  float top = -40, left = -40, bottom = 48, right = 40;  // GrowHotSpotRect margins
  ScreenState state = 0;                         // chosen on a press (first choice stands); 0 none
  int action = 0;                                // nonzero: OnPress(action) on a press
  bool latched = false;                          // action once per press: re-armed when not pressed
  bool beforeChoiceOnly = false;                 // action only while no state is chosen
  int group = 0;                                 // nonzero: the first press stops the group's tests this frame
};

enum class MusicOrder : std::uint8_t { PlayThenShuffle, ShuffleThenPlay, None };

inline constexpr ScreenState kSameAsIdle = INT32_MIN;
inline constexpr float kKeepIconLight = -1.0f;

struct ScreenSpec {
  // SetUp
  float iconLight = kKeepIconLight;       // SetIconLight in SetUp, unless kKeepIconLight
  float iconLightAfter = kKeepIconLight;  // SetIconLight in TearDown, unless kKeepIconLight
  const char* background = nullptr;       // fixed files; null: the background table's next row
  const char* overlay = nullptr;
  std::span<const IconSpec> icons{};
  std::span<const PictureSpec> pictures{};
  // Run
  std::span<const LineSpec> lines{};        // in drawing order
  std::span<const TextSpec> texts{};        // queued before the loop, in order
  std::span<const HotSpotSpec> hotSpots{};  // tested in order
  std::uint32_t idleMs = kDefaultIdleMs;  // the exit starts after this long without mouse activity
  bool idleFromStart = false;             // count the time-out from Run's start, whatever the mouse does
  ScreenState idleResult = 1;             // Run's result when the exit came without a choice
  ScreenState quitResult = kSameAsIdle;   // Run's result on the quit message without a choice
  bool requireAllIcons = false;           // the guard also wants the environment and every icon
  bool cornerLogo = true;
  MusicOrder music = MusicOrder::PlayThenShuffle;
  MenuPictureDrawFn drawBackground = nullptr;  // null: DrawMenuBackground
  MenuPictureDrawFn drawOverlay = nullptr;     // null: DrawMenuOverlay
};

class CycleScreen;

// The state of one Run, handed to the hooks.
struct ScreenRun {
  CycleScreen* screen = nullptr;
  RenderDevice* device = nullptr;
  Font* fontA = nullptr;
  Font* fontB = nullptr;
  Keyboard* keyboard = nullptr;
  Mouse* mouse = nullptr;            // the pointer's mouse; null without a pointer
  std::vector<TextLine*> lines;      // per LineSpec; a hook may swap a pooled one
  std::vector<bool> iconShown;       // per icon: false hides its mesh, skips its hot spot
  std::vector<std::uint8_t> latches; // per hot spot
  float t = 0.0f;                    // animation clock: +0.07 per elapsed ms
  std::uint32_t now = 0, previousNow = 0, lastActivity = 0, startMs = 0;
  int frameMs = 0;                   // now - previous now of this frame
  float baseFade = 0.0f, detailFade = 0.0f;
  bool exiting = false;
  ScreenState next = 0;

  // Sets the next state unless one is chosen already.
  void Choose(ScreenState state) {
    if (next == 0) next = state;
  }
  // Counts this frame (its `now`) as mouse activity for the idle time-out.
  void MarkActivity();
  Font* FontOf(LineFont font) const { return font == LineFont::A ? fontA : fontB; }
  Icon3D* IconAt(int index) const;
  TextLine* LineAt(int index) const;  // null outside lines
};

// A menu screen run by the shared cycle from its spec.
class CycleScreen : public MenuScreen {
 public:
  explicit CycleScreen(const ScreenSpec& spec) : spec_(spec) {}
  ~CycleScreen() override = default;

  void SetUp(RenderDevice* device) override;
  ScreenState Run(RenderDevice* device, Font* fontA, Font* fontB, Keyboard* keyboard) override;
  void TearDown(RenderDevice* device) override;

  const ScreenSpec& Spec() const { return spec_; }

  Texture* environment = nullptr;
  std::vector<Icon3D*> icons;        // per IconSpec; null when dropped
  std::vector<Picture*> pictures;    // per PictureSpec; null when not ready

 protected:
  // Hooks; each does nothing unless a screen overrides it.
  // Before the loop, after the spec's texts and fly-ins are started.
  virtual void BeforeLoop(ScreenRun& run);
  // Per frame, after the activity watch and the clear, before the background.
  virtual void Frame(ScreenRun& run);
  // Per frame, after the icon scene is drawn, before the text lines.
  virtual void AfterIcons(ScreenRun& run);
  // Per frame, after the text lines, before the hot spots.
  virtual void AfterLines(ScreenRun& run);
  // A hot spot's action on a press.
  virtual void OnPress(ScreenRun& run, int action);
  // The time an icon's style gets (default t x timeScale + timeOffset).
  virtual float IconTime(const ScreenRun& run, int icon, float t);
  // When the exit sequence starts, after the cycle's own exit work.
  virtual void OnExit(ScreenRun& run);
  // After the loop, however it ended, before the lines are destroyed.
  virtual void AfterLoop(ScreenRun& run);

 private:
  void RunFrame(ScreenRun& run, CornerLogo* logo);
  void TestHotSpots(ScreenRun& run);
  void StartExit(ScreenRun& run);

  const ScreenSpec spec_;  // its arrays are the screen's constant data
};
