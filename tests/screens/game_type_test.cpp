// The game type screen through the cycle: each arrow (and its texts) stores
// its type at once and leads on; back, idle and quit store nothing.
#include <gtest/gtest.h>

#include "frontend/screen_states.h"
#include "frontend/screens/game_type_screen.h"
#include "game/records/settings.h"
#include "tests/screens/screen_fixture.h"

using namespace screen_test;

namespace {
class GameTypeTest : public ScreenTest {};
constexpr int kUnset = 3;
}  // namespace

TEST_F(GameTypeTest, EachPressStoresItsTypeAndLeadsOn) {
  const struct {
    int x, y;
    ScreenState state;
    int type;
  } cases[] = {
      {240, 115, StatePlayMatch, 0},   {220, 165, StateMatchSetup, 1}, {200, 215, StateMatchSetup, 2},
      {180, 265, StateMatchSetup, 3},  {160, 315, StateMatchSetup, 4}, {140, 365, StatePlayMatch, 5},
      {490, 130, StatePlayMatch, 0},   // on the arcade's description
      {300, 140, StatePlayMatch, 0},   // the row two areas share: the first tested
      {585, 40, StateMainMenu, kUnset},
  };
  // Each pass starts again from kUnset, so a type left by the pass before can't satisfy the next.
  // After the press at (140, 365) stores 5, the one at (490, 130) must write its own 0.
  for (const auto& c : cases) {
    SetGameType(kUnset);
    script = [&c](std::uint32_t elapsed) { ClickAt(elapsed, 4000, c.x, c.y); };
    GameTypeScreen screen;
    EXPECT_EQ(Show(screen), c.state) << c.x << ", " << c.y;
    EXPECT_EQ(GetGameType(), c.type) << c.x << ", " << c.y;
    // The press comes at 4000, which leaves at most 1100 ms for the way out.
    EXPECT_LE(took, 5100u);
  }
}

TEST_F(GameTypeTest, AHeldButtonDraggedOverOtherArrowsKeepsTheFirstChoice) {
  SetGameType(kUnset);
  // The press lands on type 2's point; the drag then crosses the points of types 0 and 5, where
  // the button is released. Both of those lead to StatePlayMatch, so a choice taken from the move
  // or the release would fail the state check as well as the type check.
  script = [](std::uint32_t elapsed) {
    if (elapsed == 4000) Post(host::kMsgLButtonDown, 200, 215);
    if (elapsed == 4200) Post(host::kMsgMouseMove, 240, 115);
    if (elapsed == 4400) Post(host::kMsgMouseMove, 140, 365);
    if (elapsed == 4600) Post(host::kMsgLButtonUp, 140, 365);
  };
  GameTypeScreen screen;
  EXPECT_EQ(Show(screen), StateMatchSetup);
  EXPECT_EQ(GetGameType(), 2);
}

TEST_F(GameTypeTest, IdleAndQuitEndTheProgramWithoutStoring) {
  // Set once and read after both runs, so a store in either one shows.
  SetGameType(kUnset);
  {
    step = QuickIdle;
    GameTypeScreen screen;
    EXPECT_EQ(Show(screen), StateIdleEnd);
    EXPECT_GE(took, 121000u);
  }
  {
    // The fixture keeps step between runs, so the idle stepping is removed before the quit run.
    step = nullptr;
    script = [](std::uint32_t elapsed) {
      if (elapsed == 2000) host::PostQuit();
    };
    GameTypeScreen screen;
    EXPECT_EQ(Show(screen), StateIdleEnd);
    EXPECT_LT(took, 2100u);
  }
  EXPECT_EQ(GetGameType(), kUnset);
}
