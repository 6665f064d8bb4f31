// The settings screen through the cycle: sliders held, the defaults arrow,
// the bars and values it keeps in step, and every way out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend/screen_states.h"
#include "frontend/screens/settings_screen.h"
#include "game/records/record_tables.h"
#include "game/records/settings.h"
#include "host/text1251.h"
#include "tests/screens/record_fixture.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/scratch_dir.h"

using namespace screen_test;

namespace {

// Line indices: title, back, labels, four bars, four values.
constexpr int kBarLine = 3, kValueLine = 7;

// Every settings string and case table here uses the order detail, mouse, effects, music, which is
// also the order of the sliders' lines.
class SettingsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // ScreenTest saves the record tables but not these four values, so each test starts by setting
    // them.
    SetAll(0.5f, 0.5f, 1.0f, 0.5f);
  }
  static void SetAll(float detail, float mouse, float effects, float music) {
    SetDetailLevel(detail);
    SetMouseSensitivity(mouse);
    SetEffectsVolume(effects);
    SetMusicVolume(music);
  }
  static std::string Settings() {
    char text[64];
    // Four decimals hide the rounding error that builds up when a slider moves in many small
    // steps.
    std::snprintf(text, sizeof text, "%.4f %.4f %.4f %.4f", GetDetailLevel(), GetMouseSensitivity(),
                  GetEffectsVolume(), GetMusicVolume());
    return text;
  }
  // The bars and values the lines hold at `at` ms, as "bar value" per slider.
  std::vector<std::string> shown;
  std::function<void(ScreenRun&)> WatchBars(std::uint32_t at) {
    return [this, at](ScreenRun& run) {
      // Matches a single frame, so `at` must be a multiple of 20 that the run reaches; otherwise
      // `shown` stays empty. A match appends four entries, one per slider.
      if (run.now - runStart != at) return;
      for (int i = 0; i < 4; ++i)
        shown.push_back(LineText(run.LineAt(kBarLine + i)) + " " + LineText(run.LineAt(kValueLine + i)));
    };
  }
};

}  // namespace

TEST_F(SettingsTest, BarsAndValuesShowTheSetting) {
  // The bar fits ten times the value rounded to nearest, with a half going down: 0.05 gives no
  // mark, 0.06 gives one. The number fits 99 times the value cut to a whole: 0.101 gives 9.999 and
  // so 09, 0.102 gives 10.098 and so 10.
  const struct {
    float v;
    const char *bar, *value;
  } cases[] = {
      {0.5f, "IIIII|||||", "49"}, {1.0f, "IIIIIIIIII", "99"}, {0.0f, "||||||||||", "00"},
      {0.05f, "||||||||||", "04"}, {0.06f, "I|||||||||", "05"}, {0.101f, "I|||||||||", "09"},
      {0.102f, "I|||||||||", "10"}, {0.951f, "IIIIIIIIII", "94"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SettingsScreen::Bar(c.v), c.bar) << c.v;
    EXPECT_EQ(SettingsScreen::Value(c.v), c.value) << c.v;
  }
  // On the screen's lines, each slider its own.
  SetAll(0.5f, 1.0f, 0.0f, 0.25f);
  Watched<SettingsScreen> screen;
  screen.afterLines = WatchBars(4000);
  script = [](std::uint32_t elapsed) {
    if (elapsed == 4100) host::PostQuit();
  };
  // A posted quit gives the same state as running out of idle time, so this shows only that no
  // button led elsewhere.
  EXPECT_EQ(Show(screen), StateIdleEnd);
  const std::vector<std::string> expected = {"IIIII||||| 49", "IIIIIIIIII 99", "|||||||||| 00", "II|||||||| 24"};
  EXPECT_EQ(shown, expected);
}

TEST_F(SettingsTest, HoldingThePlusForTwoSecondsTakesTheMusicToTheTop) {
  Watched<SettingsScreen> screen;
  screen.afterLines = WatchBars(6200);
  script = [](std::uint32_t elapsed) {
    // Held for 2100 ms from 0.5. At half the range per second the top is reached after about one
    // second, and the rest of the hold checks that the value stops there.
    if (elapsed == 4000) Post(host::kMsgLButtonDown, 540, 275);
    if (elapsed == 6100) Post(host::kMsgLButtonUp, 540, 275);
    if (elapsed == 6500) host::PostQuit();
  };
  EXPECT_EQ(Show(screen), StateIdleEnd);
  EXPECT_EQ(Settings(), "0.5000 0.5000 1.0000 1.0000");
  // Stops the test if the frame was missed, since the next line indexes the fourth entry.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[3], "IIIIIIIIII 99");
  ScratchDir dir;
  ASSERT_TRUE(SaveGameSettingsTo(dir.File("states.rec").c_str()));
  const std::vector<unsigned char> bytes = dir.Read("states.rec");
  ASSERT_GE(bytes.size(), 16u);
  // Bytes 12 to 15 are the fourth float, the music, and 00 00 80 3F is exactly 1.0 in
  // little-endian order. The printed text could not tell that from a value a hair off.
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 12, bytes.begin() + 16),
            (std::vector<unsigned char>{0x00, 0x00, 0x80, 0x3F}));
}

TEST_F(SettingsTest, EachMinusAndPlusMovesItsOwnSettingByFrameTime) {
  // 500 ms is 25 frames of 0.01 each, so a setting moves by 0.25. Each plus lies 120 pixels right
  // of its minus, and each slider sits 50 lower and 20 further left than the one above.
  const struct {
    int x, y;
    const char* after;  // 500 ms held
  } cases[] = {
      {600, 125, "0.7500 0.5000 0.5000 0.5000"}, {480, 125, "0.2500 0.5000 0.5000 0.5000"},
      {580, 175, "0.5000 0.7500 0.5000 0.5000"}, {460, 175, "0.5000 0.2500 0.5000 0.5000"},
      {560, 225, "0.5000 0.5000 0.7500 0.5000"}, {440, 225, "0.5000 0.5000 0.2500 0.5000"},
      {540, 275, "0.5000 0.5000 0.5000 0.7500"}, {420, 275, "0.5000 0.5000 0.5000 0.2500"},
  };
  for (const auto& c : cases) {
    // The previous case left one setting moved. Effects start at 0.5 here, not 1, so that their
    // plus has room to act.
    SetAll(0.5f, 0.5f, 0.5f, 0.5f);
    script = [&c](std::uint32_t elapsed) {
      if (elapsed == 4000) Post(host::kMsgLButtonDown, c.x, c.y);
      if (elapsed == 4500) Post(host::kMsgLButtonUp, c.x, c.y);
      if (elapsed == 5000) host::PostQuit();
    };
    SettingsScreen screen;
    EXPECT_EQ(Show(screen), StateIdleEnd);
    EXPECT_EQ(Settings(), c.after) << c.x << ", " << c.y;
  }
  // Held at the bottom it stays at 0.
  SetAll(0.0f, 0.5f, 0.5f, 0.5f);
  // The quit comes with the button still down, after a second that would otherwise have taken the
  // value to -0.5.
  script = [](std::uint32_t elapsed) {
    if (elapsed == 4000) Post(host::kMsgLButtonDown, 480, 125);
    if (elapsed == 5000) host::PostQuit();
  };
  SettingsScreen screen;
  Show(screen);
  EXPECT_EQ(Settings(), "0.0000 0.5000 0.5000 0.5000");
}

TEST_F(SettingsTest, TheDefaultsArrowRestoresSettingsAndKeysInTheFrameAndStays) {
  SetAll(0.1f, 0.2f, 0.3f, 0.4f);
  for (int i = 0; i < kKeyActionCount; ++i) GetKeyMap().Set(i, 0x02);
  Watched<SettingsScreen> screen;
  std::string atPress;
  // The button is still down at 4040, so the lines must follow the press without waiting for its
  // release.
  screen.afterLines = WatchBars(4040);
  script = [&](std::uint32_t elapsed) {
    // On the label, far right of the arrow: pressed at 4000, seen in the next frame.
    if (elapsed == 4000) Post(host::kMsgLButtonDown, 400, 392);
    if (elapsed == 4020) atPress = Settings();
    if (elapsed == 4100) Post(host::kMsgLButtonUp, 400, 392);
    if (elapsed == 5000) host::PostQuit();
  };
  EXPECT_EQ(Show(screen), StateIdleEnd);
  // Shows that the arrow did not close the screen: it ran on until the quit at 5000.
  EXPECT_GE(took, 5000u);
  EXPECT_EQ(atPress, "0.5000 0.5000 1.0000 0.5000");
  for (int i = 0; i < kKeyActionCount; ++i) EXPECT_EQ(GetKeyMap().Get(i), DefaultKeyCodes[i]) << i;
  const std::vector<std::string> expected = {"IIIII||||| 49", "IIIII||||| 49", "IIIIIIIIII 99", "IIIII||||| 49"};
  EXPECT_EQ(shown, expected);
}

TEST_F(SettingsTest, WaysOut) {
  const struct {
    int x, y;
    ScreenState state;
  } cases[] = {
      {585, 40, StateMainMenu}, {110, 325, StateControls}, {500, 310, StateControls},  // the label
  };
  for (const auto& c : cases) {
    script = [&c](std::uint32_t elapsed) { ClickAt(elapsed, 7000, c.x, c.y); };
    SettingsScreen screen;
    EXPECT_EQ(Show(screen), c.state) << c.x << ", " << c.y;
    // The button comes up at 7100, which leaves the screen one second to finish.
    EXPECT_LE(took, 8100u);
  }
  script = nullptr;
  // With steps of 1000 ms between 3 and 118 seconds, two idle minutes take some 400 frames, not
  // over 6000.
  step = QuickIdle;
  SettingsScreen screen;
  EXPECT_EQ(Show(screen), StateIdleEnd);
  EXPECT_GE(took, 121000u);
}
