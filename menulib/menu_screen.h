// The base of every menu screen, the screen states the library itself knows,
// the table of menu backgrounds and overlays and the two-level screen fade.
// The hot-spot test is in menulib/hot_spot.h.
#pragma once
#include <cstdint>

class Font;
class Keyboard;
class MousePointer;
class RenderDevice;
class TiledPicture;

// The number of the screen to run next; 0 inside a Run means "no choice yet".
using ScreenState = std::int32_t;

inline constexpr ScreenState StateQuit = -1;
inline constexpr ScreenState StatePublisherLogo = 1001;
inline constexpr ScreenState StateDeveloperLogo = 1002;
inline constexpr ScreenState StateMainMenu = 2000;

// A screen the state machine shows: SetUp, one Run, TearDown per showing.
// Screens are deleted through this base.
class MenuScreen {
 public:
  MenuScreen() = default;
  virtual ~MenuScreen() = default;  // releases nothing: TearDown frees what SetUp made
  MenuScreen(const MenuScreen&) = delete;
  MenuScreen& operator=(const MenuScreen&) = delete;

  // The base does nothing.
  virtual void SetUp(RenderDevice* device);
  // Owns the screen's frame loop and returns the state to show next; the
  // base ignores its arguments and returns StateQuit.
  virtual ScreenState Run(RenderDevice* device, Font* fontA, Font* fontB, Keyboard* keyboard);
  // The base does nothing.
  virtual void TearDown(RenderDevice* device);

  TiledPicture* background = nullptr;
  TiledPicture* overlay = nullptr;
  MousePointer* pointer = nullptr;  // the one shared pointer, set by the program
};

// ---- Menu backgrounds ------------------------------------------------------------

inline constexpr int kMenuBackgroundRows = 29;
inline constexpr int kMenuBackgroundNameSize = 48;

struct MenuBackgroundRow {
  char background[kMenuBackgroundNameSize];
  char overlay[kMenuBackgroundNameSize];
};
extern const MenuBackgroundRow MenuBackgroundTable[kMenuBackgroundRows];

// The process-wide row cursor: -1 until the first NextMenuBackground.
std::int32_t& MenuBackgroundCursor();

// Moves the cursor to the next row (a random row, Rand() mod 29, the first
// time; row 0 after row 28) and returns that row's background file.
const char* NextMenuBackground();
// The overlay file of the current row (row 0 before any NextMenuBackground).
const char* CurrentMenuOverlay();

// ---- Fades ------------------------------------------------------------

// One frame of the two fade levels: opening raises the base fade first, then
// the detail fade; exiting lowers the detail fade first, then the base fade;
// frameMs x 0.002 per frame, clamped to exactly 0.0 and 1.0.
void StepScreenFade(int exiting, float* baseFade, float* detailFade, int frameMs);
