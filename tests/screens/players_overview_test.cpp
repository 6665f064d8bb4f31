// The players overview through the cycle: created players only, best rated
// first, paged by plus and minus; an empty list offers only the back arrow.
#include <gtest/gtest.h>

#include "engine/scene/mesh_node.h"
#include "frontend/screen_states.h"
#include "frontend/screens/players_overview_screen.h"
#include "host/text1251.h"
#include "menulib/icon3d.h"
#include "tests/screens/record_fixture.h"
#include "tests/screens/screen_fixture.h"

using namespace screen_test;

namespace {

constexpr int kPlusX = 540, kPlusY = 280, kMinusX = 540, kMinusY = 180;

class PlayersOverviewTest : public ScreenTest {
 protected:
  // What the pool says at `at` ms into Run, and the shown body models then.
  void Watch(std::uint32_t elapsed, std::uint32_t at, PlayersOverviewScreen& screen) {
    // Matches a single moment, so each call in a script adds at most one entry, and the entries
    // follow the order of the times.
    if (elapsed != at) return;
    seen.push_back(PooledText());
    std::string models;
    // One place per body model: its digit if the mesh is shown, '-' if it is hidden or there is no
    // icon or mesh. Model 3 alone reads "---3".
    for (int i = 0; i < kBodyModels; ++i) {
      MeshNode* mesh = screen.icons[std::size_t(i)] ? screen.icons[std::size_t(i)]->GetMeshObject() : nullptr;
      models += mesh != nullptr && (mesh->flags & kNodeHidden) == 0 ? char('0' + i) : '-';
    }
    shownModels.push_back(models);
  }
  std::vector<std::string> seen, shownModels;
};

}  // namespace

TEST_F(PlayersOverviewTest, WithoutCreatedPlayersTheListIsEmptyAndOnlyBackWorks) {
  // The table isn't empty: its built-in player must not count as an entry of the list.
  SetPlayers({Profile("builtin", false, 10, 50, 0, 1)});
  // Presses where plus and minus would stand do nothing; back leads on.
  for (bool back : {false, true}) {
    PlayersOverviewScreen screen;
    // Both vectors belong to the fixture and live through the loop; without clearing, the second
    // pass would find two entries.
    seen.clear();
    shownModels.clear();
    // The first pass makes no press on back and so ends by idling, in StateMainMenu; the second
    // ends by the arrow, in StateStatsMenu.
    step = back ? nullptr : std::function<std::uint64_t(std::uint32_t)>(QuickIdle);
    script = [&, back](std::uint32_t elapsed) {
      ClickAt(elapsed, 2500, kPlusX, kPlusY);
      ClickAt(elapsed, 2800, kMinusX, kMinusY);
      // Taken after both presses, so the text also proves that they changed nothing.
      Watch(elapsed, 3000, screen);
      if (back) ClickAt(elapsed, 3200, 585, 40);
    };
    EXPECT_EQ(Show(screen), back ? StateStatsMenu : StateMainMenu);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::string(W1251F("Список пуст")) + W1251F("На вашем компьютере нет пока игроков") + "|");
    EXPECT_EQ(shownModels[0], "----");
  }
}

TEST_F(PlayersOverviewTest, ShowsTheBestCreatedPlayerWithHisRecord) {
  // "top" has the better figures but is built-in, so "kuzya" must come first.
  SetPlayers({Profile("top", false, 100, 90, 0, 0), Profile("kuzya", true, 4, 3, 1, 3)});
  PlayersOverviewScreen screen;
  script = [&](std::uint32_t elapsed) {
    Watch(elapsed, 3000, screen);
    ClickAt(elapsed, 3200, 585, 40);
  };
  EXPECT_EQ(Show(screen), StateStatsMenu);
  ASSERT_EQ(seen.size(), 1u);
  // All labels come before the values, which keep the same order. The closing 431 is 4 games
  // played, 3 won and 1 lost.
  const std::string expected = std::string("kuzya") + W1251F("Имя:Девиз:Сыграно игр:Побед:Поражений:") +
                               "N-kuzyaM-kuzya431|";
  EXPECT_EQ(seen[0], expected);
  EXPECT_EQ(shownModels[0], "---3");
}

TEST_F(PlayersOverviewTest, PlusAndMinusStepOncePerPressOverCreatedPlayersOnly) {
  // By rating the order is b1, first, b2, second, so each step between the two created players has
  // to pass over a built-in one.
  SetPlayers({Profile("b1", false, 0, 99), Profile("first", true, 0, 50, 0, 0), Profile("b2", false, 0, 40),
              Profile("second", true, 0, 30, 0, 1)});
  PlayersOverviewScreen screen;
  script = [&](std::uint32_t elapsed) {
    Watch(elapsed, 2900, screen);
    // Plus held for a second: one step.
    if (elapsed == 3000) Post(host::kMsgLButtonDown, kPlusX, kPlusY);
    if (elapsed == 4000) Post(host::kMsgLButtonUp, kPlusX, kPlusY);
    // Half a second after the release. A second step from the held button would have wrapped back
    // to "first".
    Watch(elapsed, 4500, screen);
    ClickAt(elapsed, 4600, kPlusX, kPlusY);  // wraps past the built-ins
    Watch(elapsed, 5200, screen);
    ClickAt(elapsed, 5300, kMinusX, kMinusY);  // wraps back from the first
    Watch(elapsed, 5900, screen);
    ClickAt(elapsed, 6000, 585, 40);
  };
  EXPECT_EQ(Show(screen), StateStatsMenu);
  ASSERT_EQ(seen.size(), 4u);
  const char* expected[] = {"first", "second", "first", "second"};
  for (int i = 0; i < 4; ++i) {
    // With a start position of 0, rfind can match only at the beginning, so this tests that the
    // text starts with the name.
    EXPECT_EQ(seen[std::size_t(i)].rfind(expected[i], 0), 0u) << i << ": " << seen[std::size_t(i)];
    // A single '|' means one pooled line in use: each step must give back the line of the player
    // it leaves.
    EXPECT_EQ(std::count(seen[std::size_t(i)].begin(), seen[std::size_t(i)].end(), '|'), 1) << i;
  }
  EXPECT_EQ(shownModels[0], "0---");
  EXPECT_EQ(shownModels[1], "-1--");
}

TEST_F(PlayersOverviewTest, IdleAndQuitLeadToTheMainMenu) {
  SetPlayers({Profile("kuzya", true, 4, 3, 1, 3)});
  {
    step = QuickIdle;
    PlayersOverviewScreen screen;
    EXPECT_EQ(Show(screen), StateMainMenu);
    EXPECT_GE(took, 121000u);
  }
  {
    // Drops the idle stepping of the first block; the quit at 1000 must then end the run within
    // 100 ms.
    step = nullptr;
    script = [](std::uint32_t elapsed) {
      if (elapsed == 1000) host::PostQuit();
    };
    PlayersOverviewScreen screen;
    EXPECT_EQ(Show(screen), StateMainMenu);
    EXPECT_LT(took, 1100u);
  }
}
