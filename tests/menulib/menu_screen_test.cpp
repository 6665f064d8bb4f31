// The screen base, the background table and its cursor, and the fade.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/rand.h"
#include "menulib/menu_screen.h"
#include "menulib/screen_cycle.h"

namespace {

// Checks the parts of a menu screen that need no device: the base class's plain run, the choice of
// background, the stepping of the two fades and the defaults of a constant ScreenSpec. Backgrounds
// are picked through one shared cursor that outlives a test, so the test that moves it ends by
// setting it to -1, from where the next pick is random. The fade step works on values passed in,
// which lets a table of single calls cover it.
TEST(MenuScreenBase, RunsToQuitAndIsDeletedThroughTheBase) {
  MenuScreen* screen = new MenuScreen;
  EXPECT_EQ(screen->background, nullptr);
  EXPECT_EQ(screen->overlay, nullptr);
  EXPECT_EQ(screen->pointer, nullptr);
  screen->SetUp(nullptr);
  EXPECT_EQ(screen->Run(nullptr, nullptr, nullptr, nullptr), StateQuit);
  screen->TearDown(nullptr);
  delete screen;
}

TEST(MenuBackgrounds, TheFirstRowIsRandomThenRowsFollowInOrderAndWrap) {
  MenuBackgroundCursor() = -1;
  // Makes the random first pick repeatable: seed 0 lands on row 9. A change to the generator or to
  // the table's rows can move it.
  SeedRand(0);
  EXPECT_STREQ(NextMenuBackground(), "menu.dat/men5.jpg");
  EXPECT_EQ(MenuBackgroundCursor(), 9);
  EXPECT_STREQ(CurrentMenuOverlay(), "menu.dat/men3.jpg");
  // Steps from row 9 to row 10. CurrentMenuOverlay reads the row under the cursor without moving
  // it, so it must be called after the background it belongs to.
  EXPECT_STREQ(NextMenuBackground(), "menu.dat/men2.jpg");
  EXPECT_STREQ(CurrentMenuOverlay(), "menu.dat/men4.jpg");

  // Row 28 is the last one, so the next step wraps to 0 and does not pick at random again.
  MenuBackgroundCursor() = 28;
  EXPECT_STREQ(CurrentMenuOverlay(), "menu.dat/img03.jpg");
  EXPECT_STREQ(NextMenuBackground(), "menu.dat/men1.jpg");
  EXPECT_EQ(MenuBackgroundCursor(), 0);
  EXPECT_STREQ(CurrentMenuOverlay(), "menu.dat/men2.jpg");
  MenuBackgroundCursor() = -1;
}

TEST(MenuBackgrounds, EveryNameFitsItsFieldAndNamesAMenuPicture) {
  for (const MenuBackgroundRow& row : MenuBackgroundTable) {
    for (const char* name : {row.background, row.overlay}) {
      // Strictly less, which leaves room in the field for the terminating zero.
      EXPECT_LT(std::strlen(name), std::size_t(kMenuBackgroundNameSize));
      EXPECT_EQ(std::strncmp(name, "menu.dat/", 9), 0) << name;
    }
  }
}

// A fade moves 0.002 per millisecond, so 100 ms is 0.2. One call moves one fade at most: from base
// 0.9, 100 ms stops at 1.0 and the surplus 0.1 is not handed to the detail, which starts on the
// next call.
TEST(ScreenFade, RisesBaseFirstFallsDetailFirstAndClampsExactly) {
  const struct {
    int exiting;
    float base, detail;
    int ms;
    float wantBase, wantDetail;
  } cases[] = {
      {0, 0.0f, 0.0f, 100, 0.2f, 0.0f},   // base first
      {0, 0.9f, 0.0f, 100, 1.0f, 0.0f},   // clamped, detail waits a frame
      {0, 1.0f, 0.0f, 100, 1.0f, 0.2f},   // then detail
      {0, 1.0f, 0.95f, 100, 1.0f, 1.0f},  // clamped
      {0, 0.0f, 0.0f, 5000, 1.0f, 0.0f},  // a blocked window: straight to the bound
      {0, 1.0f, 1.0f, 100, 1.0f, 1.0f},   // open stays open
      {1, 1.0f, 1.0f, 100, 1.0f, 0.8f},   // detail first
      {1, 1.0f, 0.05f, 100, 1.0f, 0.0f},  // clamped, base waits a frame
      {1, 1.0f, 0.0f, 100, 0.8f, 0.0f},   // then base
      {1, 0.3f, 0.0f, 5000, 0.0f, 0.0f},  // exit during the opening
      {1, 0.0f, 0.0f, 100, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    float base = c.base, detail = c.detail;
    StepScreenFade(c.exiting, &base, &detail, c.ms);
    EXPECT_FLOAT_EQ(base, c.wantBase) << c.exiting << " " << c.base << " " << c.detail;
    EXPECT_FLOAT_EQ(detail, c.wantDetail) << c.exiting << " " << c.base << " " << c.detail;
    // EXPECT_FLOAT_EQ lets tiny rounding errors through, but the screen cycle ends its run when
    // the base fade is exactly 0, so the bounds are compared exactly.
    if (c.wantBase == 1.0f || c.wantBase == 0.0f) {
      EXPECT_EQ(base, c.wantBase);
    }
    if (c.wantDetail == 1.0f || c.wantDetail == 0.0f) {
      EXPECT_EQ(detail, c.wantDetail);
    }
  }
}

// A screen is written as constant data: designated initialisers over the
// spec's defaults.
constexpr IconSpec kIcons[] = {
    {.model = "menu.dat/3dicons/x.3ds", .x = 585, .y = 40},
    {.model = "menu.dat/gameicon/male1.3ds", .textureDir = kRecordIconFolder, .chrome = false},
};
constexpr LineSpec kLines[] = {{.font = LineFont::B, .sway = false}, {.pooled = true}};
constexpr TextSpec kTexts[] = {{.line = 0, .text = "x", .x = 16, .y = 12}};
constexpr HotSpotSpec kSpots[] = {{.icon = 0, .state = StateQuit}};
// Texts and hot spots refer to lines and icons by their index in these arrays, so reordering
// kIcons or kLines changes what they point at.
constexpr ScreenSpec kSpec{.icons = kIcons, .lines = kLines, .texts = kTexts, .hotSpots = kSpots,
                           .idleResult = StateMainMenu};

TEST(ScreenSpecs, AreConstantDataWithTheCyclesDefaults) {
  // Compiles only if the spec is a constant expression. idleMs is not set above, so 120000, two
  // minutes, is its default.
  static_assert(kSpec.icons.size() == 2 && kSpec.idleMs == 120000);
  EXPECT_STREQ(kSpec.icons[0].textureDir, "menu.dat/3dicons/");
  EXPECT_TRUE(kSpec.icons[0].chrome);
  EXPECT_EQ(kSpec.hotSpots[0].top, -40);
  EXPECT_EQ(kSpec.hotSpots[0].bottom, 48);
  // With this default, a quit message during the run returns idleResult, here StateMainMenu.
  EXPECT_EQ(kSpec.quitResult, kSameAsIdle);
  EXPECT_EQ(kSpec.music, MusicOrder::PlayThenShuffle);
  EXPECT_TRUE(kSpec.cornerLogo);
}

}  // namespace
