// The controls screen through the cycle: keys pressed one after another fill
// the key map in the asking order, a held key assigns one action, and the
// names shown follow the tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/screen_states.h"
#include "frontend/screens/controls_screen.h"
#include "game/records/default_records.h"
#include "game/records/record_tables.h"
#include "host/text1251.h"
#include "tests/screens/record_fixture.h"
#include "tests/screens/screen_fixture.h"

using namespace screen_test;

namespace {

constexpr int kNamesLine = 2;

class ControlsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    RestoreDefaultKeys();
  }
  void TearDown() override {
    RestoreDefaultKeys();
    ScreenTest::TearDown();
  }
  // Presses each scan code for 100 ms, one every 300 ms from 3000 ms on.
  static void Press(std::uint32_t elapsed, const std::vector<int>& codes, std::uint32_t from = 3000) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const std::uint32_t at = from + 300 * std::uint32_t(i);
      if (elapsed == at) SharedKeyboardState().keyDown[codes[i]] = 1;
      if (elapsed == at + 100) SharedKeyboardState().keyDown[codes[i]] = 0;
    }
  }
  static std::vector<int> Keys() {
    std::vector<int> codes;
    for (int i = 0; i < kKeyActionCount; ++i) codes.push_back(GetKeyMap().Get(i));
    return codes;
  }
};

// A S D F G H J K L Z X C V B
const std::vector<int> kFourteen = {0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24,
                                    0x25, 0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30};

}  // namespace

TEST_F(ControlsTest, FourteenKeysFillTheMapInAskingOrderAndReturnToTheSettings) {
  script = [](std::uint32_t elapsed) { Press(elapsed, kFourteen); };
  ControlsScreen screen;
  EXPECT_EQ(Show(screen), StateSettings);
  // The last key goes down at 6900; the exit follows at once.
  EXPECT_GE(took, 7900u);
  EXPECT_LE(took, 8000u);
  EXPECT_EQ(Keys(), (std::vector<int>{0x1E, 0x1F, 0x22, 0x23, 0x2D, 0x2E, 0x26, 0x2C, 0x20, 0x21, 0x24, 0x25,
                                      0x2F, 0x30}));
}

// A real clock goes on while a frame is drawn, so a key is assigned a little
// after the frame's `now`: that must count as activity, not as a wrapped-round
// idle span that starts the exit at the first key.
template <class S>
class ClockGoesOnInFrame : public S {
 protected:
  void Frame(ScreenRun& run) override {
    host::AdvanceManualClock(3);
    S::Frame(run);
  }
};

TEST_F(ControlsTest, KeysAssignedAfterTheFramesTimeKeepTheScreenAsking) {
  script = [](std::uint32_t elapsed) {
    for (std::size_t i = 0; i < kFourteen.size(); ++i) {
      const std::uint32_t at = 3000 + 300 * std::uint32_t(i);
      SharedKeyboardState().keyDown[kFourteen[i]] = elapsed >= at && elapsed < at + 100 ? 1 : 0;
    }
  };
  ClockGoesOnInFrame<ControlsScreen> screen;
  EXPECT_EQ(Show(screen), StateSettings);
  EXPECT_GE(took, 7900u) << "left before the last key";
  EXPECT_LE(took, 8200u);
  EXPECT_EQ(Keys(), (std::vector<int>{0x1E, 0x1F, 0x22, 0x23, 0x2D, 0x2E, 0x26, 0x2C, 0x20, 0x21, 0x24, 0x25,
                                      0x2F, 0x30}));
}

TEST_F(ControlsTest, BackAfterThreeKeysKeepsThemAndTheRest) {
  script = [](std::uint32_t elapsed) {
    Press(elapsed, {0x1E, 0x1F, 0x20});
    ClickAt(elapsed, 4200, 585, 40);
  };
  ControlsScreen screen;
  EXPECT_EQ(Show(screen), StateSettings);
  EXPECT_LE(took, 5300u);
  EXPECT_EQ(Keys(), (std::vector<int>{0x1E, 0x1F, 0x48, 0x50, 0x39, 0x1C, 0x38, 0x1D, 0x20, 0x12, 0x10, 0x1E,
                                      0x2E, 0x2A}));
}

TEST_F(ControlsTest, AHeldKeyOrTwoAtOnceAssignOneAction) {
  Watched<ControlsScreen> screen;
  std::string names;
  screen.afterLines = [&](ScreenRun& run) {
    if (run.now - runStart == 5900) names = LineText(run.LineAt(kNamesLine));
  };
  script = [](std::uint32_t elapsed) {
    // Escape held for two seconds, then Q and W together, then Space.
    if (elapsed == 3000) SharedKeyboardState().keyDown[0x01] = 1;
    if (elapsed == 5000) SharedKeyboardState().keyDown[0x01] = 0;
    if (elapsed == 5200) SharedKeyboardState().keyDown[0x11] = SharedKeyboardState().keyDown[0x10] = 1;
    if (elapsed == 5300) SharedKeyboardState().keyDown[0x11] = SharedKeyboardState().keyDown[0x10] = 0;
    Press(elapsed, {0x39}, 5500);
    if (elapsed == 6000) host::PostQuit();
  };
  EXPECT_EQ(Show(screen), StateSettings);
  std::vector<int> expected(DefaultKeyCodes, DefaultKeyCodes + kKeyActionCount);
  expected[KeyTurnLeft] = 0x01;
  expected[KeyTurnRight] = 0x10;
  expected[KeyStepLeft] = 0x39;
  EXPECT_EQ(Keys(), expected);
  EXPECT_EQ(names, std::string(W1251F("Поворот налево")) + "Esc" + W1251F("Поворот направо") +
                       W1251F("Клавиша Q") + W1251F("Шаг влево") + W1251F("Пробел") + W1251F("Шаг вправо"));
}

TEST_F(ControlsTest, KeysCountAsActivityAndUntouchedItReturnsToTheSettings) {
  // Keys assigned every 30 seconds keep the screen open past two minutes.
  step = [](std::uint32_t elapsed) -> std::uint64_t { return elapsed >= 3000 ? 100 : kFrameMs; };
  script = [](std::uint32_t elapsed) {
    for (std::uint32_t at = 30000; at <= 150000; at += 30000) {
      if (elapsed == at) SharedKeyboardState().keyDown[0x02 + at / 30000] = 1;
      if (elapsed == at + 100) SharedKeyboardState().keyDown[0x02 + at / 30000] = 0;
    }
  };
  ControlsScreen screen;
  EXPECT_EQ(Show(screen), StateSettings);
  EXPECT_GE(took, 270000u);
  EXPECT_EQ(GetKeyMap().Get(KeyForward), 0x07);
}

TEST_F(ControlsTest, KeyNamesAreSpelledAsTheGameHasThem) {
  const struct {
    int code;
    const char* name;
  } cases[] = {
      {0x01, "Esc"},
      {0x08, W1251F("Клавиша")},
      {0x0C, W1251F("Клавиша x0С")},
      {0x1B, W1251F("Клавиша x11B")},
      {0x23, W1251F("Клаивша H")},
      {0x33, W1251F("Клавиша x23")},
      {0x36, W1251F("Правый Shift")},
      {0x39, W1251F("Пробел")},
      {0x3E, W1251F("Клавиша")},
      {0x4D, W1251F("Стрелка вправо")},
      {0x5F, W1251F("Клавиша x5F")},
  };
  for (const auto& c : cases) EXPECT_STREQ(kKeyNameTable[c.code - 1], c.name) << c.code;
  // 0x0C ends in the Cyrillic letter (0xD1 in the code page), not 'C'.
  EXPECT_EQ(static_cast<unsigned char>(kKeyNameTable[0x0B][10]), 0xD1);
  for (const char* name : kKeyNameTable) EXPECT_LE(std::string(name).size(), 15u) << name;
}
