// The record pager on its own: where the cursor starts and goes for each
// filter, what one showing queues, and tables it cannot page through.
#include <gtest/gtest.h>

#include "frontend/screens/record_pager.h"
#include "host/text1251.h"
#include "menulib/text_line_pool.h"
#include "tests/screens/record_fixture.h"
#include "tests/screens/screen_fixture.h"

using namespace screen_test;

namespace {

const PagerText<PlayerProfile> kTexts[] = {
    {.text = [](const PlayerProfile& p) -> const char* { return p.nickname; }},
    {.label = ":"},
    {.number = [](const PlayerProfile& p) { return p.games; }},
};

PagerSpec<PlayerProfile> Spec(RecordFilter filter) {
  return {.filter = filter,
          .texts = kTexts,
          .firstIcon = 0,
          .iconCount = kBodyModels,
          .iconOf = [](const PlayerProfile& p) { return int(p.bodyModel); }};
}

class RecordPagerTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // By rating: A, B, C, D, then the fillers (built-in).
    SetPlayers({Profile("C", false, 1, 20), Profile("B", true, 7, 30, 0, 2), Profile("D", true, 9, 10, 0, 9),
                Profile("A", false, 3, 40)});
    run.fontA = fontA.get();
    run.lines.push_back(AcquireTextLine());
    run.iconShown.assign(kBodyModels, true);
  }
  // Where the cursor stands after each step, as nicknames.
  template <class Pager>
  std::string Walk(Pager& pager, std::initializer_list<int> steps) {
    std::string s = GetPlayerProfiles().Get(pager.Cursor())->nickname;
    for (int d : steps) {
      pager.Step(run, d);
      s += GetPlayerProfiles().Get(pager.Cursor())->nickname;
    }
    return s;
  }
  ScreenRun run;
};

}  // namespace

TEST_F(RecordPagerTest, EachFilterStartsAtItsBestRecordAndWrapsBothWays) {
  {
    PlayerPager pager(Spec(RecordFilter::Created));
    pager.Begin(run, true);
    EXPECT_EQ(pager.Cursor(), 1);
    EXPECT_EQ(Walk(pager, {1, 1, -1, -1, -1}), "BDBDBD");
    EXPECT_EQ(pager.Matching(), 2);
  }
  {
    PlayerPager pager(Spec(RecordFilter::BuiltIn));
    pager.Begin(run, true);
    EXPECT_EQ(Walk(pager, {1, -1}), "ACA");
  }
  {
    PlayerPager pager(Spec(RecordFilter::All));
    pager.Begin(run, true);
    EXPECT_EQ(Walk(pager, {1, 1, 1, -1}), "ABCDC");
  }
}

TEST_F(RecordPagerTest, AFilterNoRecordPassesKeepsTheCursorAfterOnePass) {
  SetPlayers({Profile("A", false), Profile("B", false)});
  PlayerPager pager(Spec(RecordFilter::Created));
  pager.Begin(run, false);
  EXPECT_EQ(pager.Cursor(), 0);
  pager.Step(run, 1);
  pager.Step(run, -1);
  EXPECT_EQ(pager.Cursor(), 0);
  // Inactive: nothing is queued and no icon is shown.
  EXPECT_FALSE(pager.ShowIfChanged(run));
  EXPECT_EQ(LineText(run.lines[0]), "");
  pager.ShowIcons(run);
  EXPECT_EQ(run.iconShown, std::vector<bool>(kBodyModels, false));
}

TEST_F(RecordPagerTest, ShowsARecordOnceAfterEachChangeOnAFreshLine) {
  PlayerPager pager(Spec(RecordFilter::Created));
  pager.Begin(run, true);
  run.t = 100.0f;
  ASSERT_TRUE(pager.ShowIfChanged(run));
  EXPECT_EQ(LineText(run.lines[0]), "B:7");
  EXPECT_EQ(pager.Shown(), 2);
  EXPECT_FLOAT_EQ(pager.IconTime(100.0f), 500.0f);  // the turn starts afresh
  EXPECT_FALSE(pager.ShowIfChanged(run));
  pager.ShowIcons(run);
  EXPECT_EQ(run.iconShown, (std::vector<bool>{false, false, true, false}));

  TextLine* before = run.lines[0];
  pager.Step(run, 1);
  EXPECT_EQ(PooledText(), "|");  // the old line was given back, the new one is empty
  ASSERT_TRUE(pager.ShowIfChanged(run));
  EXPECT_EQ(LineText(run.lines[0]), "D:9");
  EXPECT_NE(run.lines[0], before);
  // A model byte beyond the icons shows none of them.
  pager.ShowIcons(run);
  EXPECT_EQ(run.iconShown, std::vector<bool>(kBodyModels, false));
}

TEST_F(RecordPagerTest, CountsCreatedPlayersInAnyOrder) {
  EXPECT_EQ(CountCreatedPlayers(), 2);
  SetPlayers({});
  EXPECT_EQ(CountCreatedPlayers(), 0);
}
