// The product box and the main menu through the shared cycle: every way out
// and the state it gives.
#include <gtest/gtest.h>

#include "frontend/screen_states.h"
#include "frontend/screens/main_menu_screen.h"
#include "frontend/screens/publish_screen.h"
#include "engine/scene/scene_root.h"
#include "menulib/icon_scene.h"
#include "tests/screens/screen_fixture.h"

using screen_test::ScreenTest;

namespace {

class PublishScreenTest : public ScreenTest {};
class MainMenuTest : public ScreenTest {};

}  // namespace

TEST_F(PublishScreenTest, EndsAfterEightSecondsWhateverTheMouseDoes) {
  // Untouched, and with the mouse moving all the time: the logos follow.
  for (bool moving : {false, true}) {
    script = [moving](std::uint32_t elapsed) {
      // The x coordinate alternates between 301 and 300 every 200 ms, so each message is a real
      // movement.
      if (moving && elapsed % 200 == 0) Post(host::kMsgMouseMove, 300 + elapsed / 200 % 2, 470);
    };
    PublishScreen screen;
    EXPECT_EQ(Show(screen), StatePublisherLogo) << "moving " << moving;
    // Eight seconds of showing plus one of leaving. The upper bound proves that mouse movement
    // does not prolong the screen.
    EXPECT_GE(took, 9000u);
    EXPECT_LE(took, 9100u);
  }
}

TEST_F(PublishScreenTest, AClickOrEscapeLeadsToTheMainMenuASecondLater) {
  for (bool escape : {false, true}) {
    script = [escape](std::uint32_t elapsed) {
      if (escape) {
        if (elapsed == 2000) SharedKeyboardState().keyDown[0x01] = 1;
        // The key state is shared, so the key must come up again or it would still read as held
        // afterwards.
        if (elapsed == 2100) SharedKeyboardState().keyDown[0x01] = 0;
      } else {
        ClickAt(elapsed, 2000, 500, 400);
      }
    };
    PublishScreen screen;
    EXPECT_EQ(Show(screen), StateMainMenu) << "escape " << escape;
    // Input at 2000 ms plus the one-second exit gives 3000.
    EXPECT_GE(took, 3000u);
    EXPECT_LE(took, 3100u);
  }
}

TEST_F(PublishScreenTest, LightsOtherScreensIconsFullyAgainAfterwards) {
  PublishScreen screen;
  screen.SetUp(&device);
  // The screen dims the shared icon light to 0.3, so the ambient is 0.3 x 0.4 = 0.12 while it is
  // up. TearDown must bring it back to 0.4, because other screens use the same scene.
  EXPECT_FLOAT_EQ(IconScene()->ambient[0], 0.3f * 0.4f);
  screen.TearDown(&device);
  EXPECT_FLOAT_EQ(IconScene()->ambient[0], 0.4f);
}

TEST_F(MainMenuTest, EachIconAndTitleLeadsToItsScreen) {
  const struct {
    int x, y;
    ScreenState state;
  } cases[] = {
      {240, 115, StateGameType}, {210, 175, StateStatsMenu}, {180, 235, StateInfoMenu},
      {150, 295, StateSettings}, {585, 40, StateQuit},       {300, 160, StateStatsMenu},  // the title
  };
  // A new screen for each case, so no earlier choice carries over. The last case presses a title
  // and must give the same state as the icon at (210, 175).
  for (const auto& c : cases) {
    script = [&c](std::uint32_t elapsed) { ClickAt(elapsed, 4000, c.x, c.y); };
    MainMenuScreen screen;
    EXPECT_EQ(Show(screen), c.state) << c.x << ", " << c.y;
    EXPECT_LE(took, 5100u);
  }
}

TEST_F(MainMenuTest, TwoMinutesUntouchedReturnToTheProductBox) {
  step = screen_test::QuickIdle;
  MainMenuScreen screen;
  EXPECT_EQ(Show(screen), StatePublish);
  // 120000 ms untouched plus the 1000 ms exit.
  EXPECT_GE(took, 121000u);
}
