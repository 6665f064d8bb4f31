// Each screen drawn through the real renderer module: a frame of the open
// screen must hold the backdrop, icons and letters (many colours); it is kept
// as a picture when MARKSPLAT_FRAME_DIR names a folder.
#include <gtest/gtest.h>

#include "engine/render_driver.h"
#include "frontend/screens/best_lists_screens.h"
#include "frontend/screens/choice_menu_screens.h"
#include "frontend/screens/controls_screen.h"
#include "frontend/screens/settings_screen.h"
#include "game/records/default_records.h"
#include "game/records/settings.h"
#include "menulib/icon_scene.h"
#include "frontend/screens/arena_info_screen.h"
#include "frontend/screens/game_type_screen.h"
#include "frontend/screens/match_setup_screen.h"
#include "frontend/screens/player_creation_screen.h"
#include "frontend/screens/player_info_screen.h"
#include "frontend/screens/players_overview_screen.h"
#include "frontend/screens/weapon_info_screen.h"
#include "game/media/sound_bank.h"
#include "host/module.h"
#include "host/text1251.h"
#include "platform/keyboard.h"
#include "tests/menulib/frames.h"
#include "tests/screens/record_fixture.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/forwarding_device.h"

using namespace screen_test;

namespace {

// Takes the fonts, pointer, keyboard and script from ScreenTest but not its recording device: Grab
// stands in for Show and installs a frame-end hook of its own.
class ScreenFrames : public ScreenTest {
 protected:
  // Runs the screen on the module, grabs the frame at `at` ms (after the
  // script's input) and quits; returns the frame's distinct colours.
  template <class S>
  int Grab(S& screen, const std::string& name, std::uint32_t at = 3000) {
    RenderDriver driver("renderer-gl.so");
    EXPECT_TRUE(driver.IsOk()) << host::ModuleError();
    RenderDevice* real = driver.Device();
    // The 0 returned here also fails the caller's colour check, so a module that will not load or
    // open ends as a failed test and not as a null dereference.
    if (!driver.IsOk() || real == nullptr || real->Open(640, 480) != 1) return 0;
    int colours = 0;
    {
      ForwardingDevice forward(real);
      for (Font* font : {fontA.get(), fontB.get()}) font->atlas->Upload(&forward);
      pointer->Upload(&forward);
      // Counts frame ends, not the timer: the first is 0 and each adds 20. Since `at` is compared
      // for equality it must be a multiple of 20, or the quit is never posted; 3000 is the 151st
      // frame end.
      std::uint32_t elapsed = 0;
      forward.onFrameEnd = [&] {
        // The frame is already drawn when this runs, so input posted at `at` itself cannot show in
        // the picture. Scripts therefore act earlier, for example at 2500 for a grab at 3000,
        // which leaves 25 frames to react.
        if (script) script(elapsed);
        if (elapsed == at) {
          Image* frame = real->GrabFrame(3);
          // Without a frame the count stays 0, and the quit below is still posted so that Run
          // returns.
          if (frame != nullptr) {
            colours = menu_test::Colours(frame);
            menu_test::KeepFrame(frame, name);
            real->ReleaseFrame();
          }
          host::PostQuit();
        }
        elapsed += kFrameMs;
        host::AdvanceManualClock(kFrameMs);
      };
      screen.pointer = pointer.get();
      screen.S::SetUp(&forward);
      screen.S::Run(&forward, fontA.get(), fontB.get(), &keyboard);
      screen.S::TearDown(&forward);
      pointer->Release(&forward);
    }
    // Nothing above releases the font atlases uploaded for this device, so their textures go here,
    // while the device is still open.
    real->textureManager->ReleaseAll();
    real->Close();
    return colours;
  }
};

}  // namespace

TEST_F(ScreenFrames, PlayersOverview) {
  SetPlayers({Profile("kuzya", true, 4, 3, 1, 3)});
  script = [](std::uint32_t elapsed) {
    if (elapsed == 2500) Post(host::kMsgMouseMove, 540, 280);
  };
  PlayersOverviewScreen screen;
  EXPECT_GT(Grab(screen, "players-overview"), 256);
}

TEST_F(ScreenFrames, GameType) {
  script = [](std::uint32_t elapsed) {
    if (elapsed == 2500) Post(host::kMsgMouseMove, 300, 270);
  };
  GameTypeScreen screen;
  EXPECT_GT(Grab(screen, "game-type", 4000), 256);
}

TEST_F(ScreenFrames, MatchSetup) {
  SetCatalogues();
  SetPlayers({Profile("kuzya", true, 4, 3, 1, 3)});
  MatchSetupScreen screen;
  EXPECT_GT(Grab(screen, "match-setup", 3500), 256);
}

TEST_F(ScreenFrames, MatchSetupWithoutPlayers) {
  // This profile and the filler rows are all built-in, so the table holds no created player.
  SetPlayers({Profile("builtin", false)});
  MatchSetupScreen screen;
  EXPECT_GT(Grab(screen, "match-setup-empty", 3000), 256);
}

TEST_F(ScreenFrames, RecordInformation) {
  SetPlayers({DefaultPlayerRecord(0, 10, 2, 30)});
  SetCatalogues();
  // One script serves all three screens because elapsed starts again from 0 in each Grab.
  script = [](std::uint32_t elapsed) {
    if (elapsed == 2500) Post(host::kMsgMouseMove, 540, 280);
  };
  {
    PlayerInfoScreen screen;
    EXPECT_GT(Grab(screen, "player-info"), 256);
  }
  {
    WeaponInfoScreen screen;
    EXPECT_GT(Grab(screen, "weapon-info"), 256);
  }
  {
    ArenaInfoScreen screen;
    EXPECT_GT(Grab(screen, "arena-info"), 256);
  }
  // Read after the three screens are torn down: by then neither set of voices may stand as made.
  EXPECT_FALSE(WeaponVoicesMade());
  EXPECT_FALSE(ArenaVoicesMade());
}

TEST_F(ScreenFrames, PlayerCreation) {
  // Name and nickname typed, the motto under way.
  script = [](std::uint32_t elapsed) {
    // Looked up at every frame end because the callback may not be set yet; while it is null,
    // nothing is typed.
    KeyCharCallback type = Keyboard::CharCallback();
    if (type == nullptr) return;
    auto typeText = [type](const std::string& text) {
      // The unsigned type keeps Cyrillic bytes above 127 positive; a signed char would pass them
      // on as negative codes.
      for (unsigned char c : text) type(0x1E, c);
    };
    if (elapsed == 500) typeText(W1251("Кузя"));
    if (elapsed == 600) type(0x1C, 13);
    if (elapsed == 700) typeText(W1251("Кот"));
    if (elapsed == 800) type(0x1C, 13);
    // No Enter follows, so the motto is still being edited when the frame is grabbed at 3000.
    if (elapsed == 900) typeText(W1251("Вперед!"));
  };
  PlayerCreationScreen screen;
  EXPECT_GT(Grab(screen, "player-creation", 3000), 256);
}

TEST_F(ScreenFrames, PlayerCreationLooks) {
  script = [](std::uint32_t elapsed) {
    KeyCharCallback type = Keyboard::CharCallback();
    // True at 500, 520 and 540, so three Enters arrive, one per frame: one each for name, nickname
    // and motto, with nothing typed.
    if (type != nullptr && elapsed >= 500 && elapsed <= 540) type(0x1C, 13);
  };
  PlayerCreationScreen screen;
  EXPECT_GT(Grab(screen, "player-creation-looks", 3500), 256);
}

TEST_F(ScreenFrames, InformationAndStatisticsMenus) {
  script = [](std::uint32_t elapsed) {
    if (elapsed == 3500) Post(host::kMsgMouseMove, 300, 250);
  };
  InfoMenuScreen info;
  EXPECT_GT(Grab(info, "info-menu", 4000), 256);
  StatsMenuScreen stats;
  EXPECT_GT(Grab(stats, "stats-menu", 4000), 256);
  // ScreenTest puts back tables and keys but not the icon light, so it is set to 1 here for
  // whatever runs next in the process.
  SetIconLight(1.0f);
}

TEST_F(ScreenFrames, Settings) {
  SetDetailLevel(0.5f);
  SetMouseSensitivity(0.3f);
  SetEffectsVolume(1.0f);
  SetMusicVolume(0.0f);
  SettingsScreen screen;
  EXPECT_GT(Grab(screen, "settings", 4500), 256);
}

TEST_F(ScreenFrames, ControlsAfterThreeKeys) {
  script = [](std::uint32_t elapsed) {
    for (int i = 0; i < 3; ++i) {
      // Each key is down for 100 ms, five frames, and up for 200 before the next: 2000 to 2100,
      // 2300 to 2400, 2600 to 2700.
      const std::uint32_t at = 2000 + 300 * std::uint32_t(i);
      if (elapsed == at) SharedKeyboardState().keyDown[0x1E + i] = 1;
      if (elapsed == at + 100) SharedKeyboardState().keyDown[0x1E + i] = 0;
    }
  };
  ControlsScreen screen;
  EXPECT_GT(Grab(screen, "controls", 4000), 256);
  RestoreDefaultKeys();
}

TEST_F(ScreenFrames, BestPlayersAndRifles) {
  std::vector<PlayerProfile> profiles;
  // Only name, wins (0 to 11) and origin differ, even rows being created and odd ones built-in, so
  // the order rests on the wins. Filler rows carry a million losses and stay below.
  for (int i = 0; i < 12; ++i) profiles.push_back(Profile(("player" + std::to_string(i)).c_str(), i % 2 == 0, 20, i, 3));
  SetPlayers(profiles);
  SetCatalogues();
  BestPlayersScreen players;
  EXPECT_GT(Grab(players, "best-players", 4000), 256);
  BestRiflesScreen rifles;
  EXPECT_GT(Grab(rifles, "best-rifles", 4000), 256);
}
