/*
 * Supplies the default behaviour of a menu screen, the rotation of background pictures and the
 * two-stage fade. One cursor, shared by all screens, selects a table row: NextMenuBackground moves
 * it and CurrentMenuOverlay reads it, so ask for the background first to get a matching pair.
 */
#include "menulib/menu_screen.h"

#include "engine/rand.h"

void MenuScreen::SetUp(RenderDevice*) {}

// A screen that does not override Run ends with StateQuit.
ScreenState MenuScreen::Run(RenderDevice*, Font*, Font*, Keyboard*) { return StateQuit; }

void MenuScreen::TearDown(RenderDevice*) {}

// ---- Menu backgrounds ------------------------------------------------------------

const MenuBackgroundRow MenuBackgroundTable[kMenuBackgroundRows] = {
    {"menu.dat/men1.jpg", "menu.dat/men2.jpg"},   {"menu.dat/img05.jpg", "menu.dat/men5.jpg"},
    {"menu.dat/img06.jpg", "menu.dat/img04.jpg"}, {"menu.dat/men6.jpg", "menu.dat/men3.jpg"},
    {"menu.dat/img15.jpg", "menu.dat/img16.jpg"}, {"menu.dat/men6.jpg", "menu.dat/img03.jpg"},
    {"menu.dat/men6.jpg", "menu.dat/img12.jpg"},  {"menu.dat/men6.jpg", "menu.dat/men4.jpg"},
    {"menu.dat/img03.jpg", "menu.dat/img04.jpg"}, {"menu.dat/men5.jpg", "menu.dat/men3.jpg"},
    {"menu.dat/men2.jpg", "menu.dat/men4.jpg"},   {"menu.dat/img15.jpg", "menu.dat/img12.jpg"},
    {"menu.dat/men3.jpg", "menu.dat/img16.jpg"},  {"menu.dat/men5.jpg", "menu.dat/men2.jpg"},
    {"menu.dat/img03.jpg", "menu.dat/men4.jpg"},  {"menu.dat/img06.jpg", "menu.dat/men6.jpg"},
    {"menu.dat/img10.jpg", "menu.dat/men3.jpg"},  {"menu.dat/img06.jpg", "menu.dat/men5.jpg"},
    {"menu.dat/img04.jpg", "menu.dat/img12.jpg"}, {"menu.dat/men3.jpg", "menu.dat/img15.jpg"},
    {"menu.dat/men3.jpg", "menu.dat/img12.jpg"},  {"menu.dat/men2.jpg", "menu.dat/img16.jpg"},
    {"menu.dat/men4.jpg", "menu.dat/img12.jpg"},  {"menu.dat/men3.jpg", "menu.dat/men2.jpg"},
    {"menu.dat/men2.jpg", "menu.dat/img14.jpg"},  {"menu.dat/men5.jpg", "menu.dat/img12.jpg"},
    {"menu.dat/img03.jpg", "menu.dat/men3.jpg"},  {"menu.dat/img06.jpg", "menu.dat/img16.jpg"},
    {"menu.dat/img05.jpg", "menu.dat/img03.jpg"},
};

std::int32_t& MenuBackgroundCursor() {
  // -1 means that no row has been chosen yet.
  static std::int32_t cursor = -1;
  return cursor;
}

const char* NextMenuBackground() {
  std::int32_t& cursor = MenuBackgroundCursor();
  if (cursor < 0 || cursor >= kMenuBackgroundRows)
    cursor = cursor == -1 ? Rand() % kMenuBackgroundRows : 0;
  else if (++cursor == kMenuBackgroundRows)
    cursor = 0;
  return MenuBackgroundTable[cursor].background;
}

const char* CurrentMenuOverlay() {
  const std::int32_t cursor = MenuBackgroundCursor();
  // Does not move the cursor; an unset or invalid one falls back to row 0.
  return MenuBackgroundTable[cursor >= 0 && cursor < kMenuBackgroundRows ? cursor : 0].overlay;
}

// ---- Fades -----------------------------------------------------------------------

namespace {
constexpr float kFadePerMs = 0.002f;
}  // namespace

void StepScreenFade(int exiting, float* baseFade, float* detailFade, int frameMs) {
  // Each stage takes 500 ms: a 20 ms frame adds 0.04.
  const float step = float(frameMs) * kFadePerMs;
  float& base = *baseFade;
  float& detail = *detailFade;
  if (exiting == 0) {
    // The base fade must reach 1 before the detail fade starts. The frame that completes it drops
    // any excess, so the detail begins on the next frame.
    if (base < 1.0f) {
      base += step;
      if (base > 1.0f) base = 1.0f;
    } else if (detail < 1.0f) {
      detail += step;
      if (detail > 1.0f) detail = 1.0f;
    }
  } else {
    // Leaving runs in reverse: the detail goes first, then the base.
    if (detail > 0.0f) {
      detail -= step;
      if (detail < 0.0f) detail = 0.0f;
    } else if (base > 0.0f) {
      base -= step;
      if (base < 0.0f) base = 0.0f;
    }
  }
}
