// The match set-up through the cycle: without created players only the
// creation arrow; with them three columns paged by plus and minus, each
// record stored in the settings as soon as it is shown.
#include <gtest/gtest.h>

#include "engine/scene/mesh_node.h"
#include "frontend/screen_states.h"
#include "frontend/screens/match_setup_screen.h"
#include "game/records/settings.h"
#include "host/text1251.h"
#include "menulib/icon3d.h"
#include "tests/screens/record_fixture.h"
#include "tests/screens/screen_fixture.h"

using namespace screen_test;

namespace {

// Where the buttons stand: plus and minus of player, rifle and arena.
struct Point {
  int x, y;
};
constexpr Point kPlus[3] = {{165, 420}, {350, 380}, {535, 340}};
constexpr Point kMinus[3] = {{105, 420}, {290, 380}, {475, 340}};
constexpr Point kBack{585, 40}, kCreateAlone{320, 340}, kCreate{280, 60}, kStart{420, 60};

class MatchSetupTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SetCatalogues();
    SetSelectedPlayer(7);
    SetSelectedWeapon(5);
    SetSelectedArena(4);
  }
  // The settings, the pool's texts and the icons shown at `at` ms into Run.
  void Watch(std::uint32_t elapsed, std::uint32_t at, MatchSetupScreen& screen) {
    if (elapsed != at) return;
    Seen s;
    s.player = GetSelectedPlayer(), s.rifle = GetSelectedWeapon(), s.arena = GetSelectedArena();
    s.text = PooledText();
    for (std::size_t i = 0; i < 12; ++i) {
      MeshNode* mesh = screen.icons[i] != nullptr ? screen.icons[i]->GetMeshObject() : nullptr;
      s.icons += mesh != nullptr && (mesh->flags & kNodeHidden) == 0 ? '1' : '0';
    }
    seen.push_back(s);
  }
  static void Click(std::uint32_t elapsed, std::uint32_t at, Point p) { ClickAt(elapsed, at, p.x, p.y); }

  struct Seen {
    int player, rifle, arena;
    std::string text, icons;  // the icons: 4 models, 3 rifles, 5 arenas
  };
  std::vector<Seen> seen;
};

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST_F(MatchSetupTest, WithoutCreatedPlayersOnlyTheCreationArrowLeadsOn) {
  SetPlayers({Profile("builtin", false, 10, 50, 0, 1)});
  for (bool create : {false, true}) {
    seen.clear();
    MatchSetupScreen screen;
    step = create ? nullptr : std::function<std::uint64_t(std::uint32_t)>(QuickIdle);
    script = [&, create](std::uint32_t elapsed) {
      // Where start, plus and minus would stand: nothing happens.
      Watch(elapsed, 2900, screen);
      Click(elapsed, 3000, kStart);
      Click(elapsed, 3200, kPlus[1]);
      Click(elapsed, 3400, kMinus[2]);
      if (create) Click(elapsed, 3600, kCreateAlone);
    };
    EXPECT_EQ(Show(screen), create ? StatePlayerCreation : StateIdleEnd);
    ASSERT_EQ(seen.size(), 1u);
    // Three lines in use (in pool order); only the player's says anything.
    std::string text = seen[0].text;
    EXPECT_EQ(std::erase(text, '|'), 3u);
    EXPECT_EQ(text, std::string(W1251F("Нет игроков")) + W1251F("Нажмите для создания вашего первого игрока!"));
    EXPECT_EQ(seen[0].icons, "000000000000");
    // Nothing is stored.
    EXPECT_EQ(GetSelectedPlayer(), 7);
    EXPECT_EQ(GetSelectedWeapon(), 5);
    EXPECT_EQ(GetSelectedArena(), 4);
  }
}

TEST_F(MatchSetupTest, StartsAtTheBestCreatedPlayerTheFirstRifleAndTheBestArenaAndStoresThem) {
  SetPlayers({Profile("top", false, 0, 99), Profile("kuzya", true, 0, 5, 0, 3), Profile("kot", true, 0, 1, 0, 0)});
  MatchSetupScreen screen;
  script = [&](std::uint32_t elapsed) {
    Watch(elapsed, 3000, screen);
    Click(elapsed, 3200, kStart);
  };
  EXPECT_EQ(Show(screen), StatePlayMatch);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].player, 1);
  EXPECT_EQ(seen[0].rifle, 0);
  EXPECT_EQ(seen[0].arena, 0);
  const WeaponRecord& rifle = *GetWeaponTable().Get(0);
  const ArenaRecord& arena = *GetArenaTable().Get(0);
  EXPECT_TRUE(Has(seen[0].text, "kuzyaN-kuzyaM-kuzya|")) << seen[0].text;
  EXPECT_TRUE(Has(seen[0].text, (std::string(rifle.name) + rifle.type + "|").c_str())) << seen[0].text;
  EXPECT_TRUE(Has(seen[0].text, (std::string(arena.name) + W1251F("Размер:") + arena.size + "|").c_str()))
      << seen[0].text;
  std::string icons(12, '0');
  icons[3] = '1';
  icons[std::size_t(4 + rifle.gunModel)] = '1';
  icons[std::size_t(7 + arena.picture)] = '1';
  EXPECT_EQ(seen[0].icons, icons);
}

TEST_F(MatchSetupTest, PlusAndMinusStepEachColumnOncePerPressAndWrap) {
  SetPlayers({Profile("first", true, 0, 50, 0, 0), Profile("builtin", false, 0, 40), Profile("second", true, 0, 30, 0, 2)});
  const int rifles = RecordCount(GetWeaponTable()), arenas = RecordCount(GetArenaTable());
  MatchSetupScreen screen;
  script = [&](std::uint32_t elapsed) {
    Click(elapsed, 3000, kMinus[1]);  // rifle: from the first to the last
    Click(elapsed, 3200, kPlus[2]);   // arena: to the second
    // Player plus held for half a second: one step, over the built-in.
    if (elapsed == 3400) Post(host::kMsgLButtonDown, kPlus[0].x, kPlus[0].y);
    if (elapsed == 3900) Post(host::kMsgLButtonUp, kPlus[0].x, kPlus[0].y);
    Watch(elapsed, 4000, screen);
    Click(elapsed, 4100, kPlus[1]);  // rifle: from the last back to the first
    Click(elapsed, 4300, kPlus[0]);  // player: wraps to the first
    Click(elapsed, 4500, kMinus[2]);
    Click(elapsed, 4700, kMinus[2]);  // arena: from the first to the last
    Watch(elapsed, 5000, screen);
    Click(elapsed, 5200, kBack);
  };
  EXPECT_EQ(Show(screen), StateMainMenu);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].player, 2);
  EXPECT_EQ(seen[0].rifle, rifles - 1);
  EXPECT_EQ(seen[0].arena, 1);
  EXPECT_TRUE(Has(seen[0].text, W1251F("Голиаф-125"))) << seen[0].text;
  EXPECT_TRUE(Has(seen[0].text, "second")) << seen[0].text;
  EXPECT_EQ(GetWeaponTable().Get(rifles - 1)->gunModel, 2);
  EXPECT_EQ(seen[0].icons.substr(0, 7), "0010001");  // body model 2, gun model 2
  EXPECT_EQ(seen[1].player, 0);
  EXPECT_EQ(seen[1].rifle, 0);
  EXPECT_EQ(seen[1].arena, arenas - 1);
  // The back arrow keeps the last shown choices; the pool is empty at the end.
  EXPECT_EQ(GetSelectedPlayer(), 0);
  EXPECT_EQ(GetSelectedArena(), arenas - 1);
  EXPECT_EQ(PooledText(), "");
}

TEST_F(MatchSetupTest, ButtonsStillStepWhileTheScreenFadesOut) {
  SetPlayers({Profile("kuzya", true, 0, 5, 0, 3)});
  MatchSetupScreen screen;
  script = [&](std::uint32_t elapsed) {
    // The choice starts the exit; the press right after it still steps.
    if (elapsed == 3000) Post(host::kMsgLButtonDown, kCreate.x, kCreate.y);
    if (elapsed == 3020) Post(host::kMsgLButtonUp, kCreate.x, kCreate.y);
    Click(elapsed, 3040, kPlus[2]);
  };
  EXPECT_EQ(Show(screen), StatePlayerCreation);
  EXPECT_EQ(GetSelectedArena(), 1);
  EXPECT_EQ(PooledText(), "");
}

TEST_F(MatchSetupTest, IdleAndQuitEndTheProgram) {
  SetPlayers({Profile("kuzya", true, 0, 5, 0, 3)});
  {
    step = QuickIdle;
    MatchSetupScreen screen;
    EXPECT_EQ(Show(screen), StateIdleEnd);
    EXPECT_GE(took, 121000u);
  }
  {
    step = nullptr;
    script = [](std::uint32_t elapsed) {
      if (elapsed == 1500) host::PostQuit();
    };
    MatchSetupScreen screen;
    EXPECT_EQ(Show(screen), StateIdleEnd);
    EXPECT_LT(took, 1600u);
  }
}
