// The information and statistics menus through the cycle: each choice by its
// icon or its description, back, idle and quit, and the texts they lay out.
#include <gtest/gtest.h>

#include <string>

#include "frontend/screen_states.h"
#include "frontend/screens/choice_menu_screens.h"
#include "host/text1251.h"
#include "engine/scene/scene_root.h"
#include "menulib/icon_scene.h"
#include "tests/screens/record_fixture.h"
#include "tests/screens/screen_fixture.h"

using namespace screen_test;

namespace {

class ChoiceMenusTest : public ScreenTest {
 protected:
  template <class S>
  void ExpectChoices(const ScreenState (&states)[3]) {
    // Each choice appears twice, once on its icon and once on its description; the last number
    // indexes the caller's states.
    const struct {
      int x, y, choice;
    } cases[] = {
        {240, 180, 0}, {200, 250, 1}, {160, 320, 2},  // the icons
        {500, 190, 0}, {470, 260, 1}, {430, 330, 2},  // far along the descriptions
    };
    for (const auto& c : cases) {
      // Capturing c by reference is sound because Show runs the script to its end within this pass
      // of the loop.
      script = [&c](std::uint32_t elapsed) { ClickAt(elapsed, 4000, c.x, c.y); };
      S screen;
      EXPECT_EQ(Show(screen), states[c.choice]) << c.x << ", " << c.y;
      // The press comes at 4000 ms and the exit takes a second, which leaves 100 ms of slack.
      EXPECT_LE(took, 5100u);
    }
  }
  template <class S>
  void ExpectWaysOut() {
    {
      // (585, 40) is on the back arrow.
      script = [](std::uint32_t elapsed) { ClickAt(elapsed, 4000, 585, 40); };
      S screen;
      EXPECT_EQ(Show(screen), StateMainMenu);
    }
    {
      // The button held while sweeping down over the choices takes the first.
      script = [](std::uint32_t elapsed) {
        // One press, with the release over the back arrow. The choice is made when the button goes
        // down, so neither the second choice nor the arrow may replace it.
        if (elapsed == 4000) Post(host::kMsgLButtonDown, 240, 180);
        if (elapsed == 4100) Post(host::kMsgMouseMove, 200, 250);
        if (elapsed == 4200) Post(host::kMsgMouseMove, 585, 40);
        if (elapsed == 4300) Post(host::kMsgLButtonUp, 585, 40);
      };
      S screen;
      const ScreenState first = Show(screen);
      // This helper is not given the choices' states, so it rules out the results of back and idle
      // instead.
      EXPECT_NE(first, StateMainMenu);
      EXPECT_NE(first, StateIdleEnd);
    }
    {
      // No script means no input at all, and QuickIdle replaces the normal frame step while the
      // idle time runs out.
      script = nullptr;
      step = QuickIdle;
      S screen;
      EXPECT_EQ(Show(screen), StateIdleEnd);
      // Two minutes of idling plus the second the exit takes.
      EXPECT_GE(took, 121000u);
      // The next block checks its time to within 100 ms, so it needs the normal step back.
      step = nullptr;
    }
    {
      script = [](std::uint32_t elapsed) {
        if (elapsed == 2000) host::PostQuit();
      };
      S screen;
      EXPECT_EQ(Show(screen), StateIdleEnd);
      // Quitting skips the one-second exit: posted at 2000 ms, it ends the run before 2100.
      EXPECT_LT(took, 2100u);
    }
  }
  // The three lines' texts once all letters are out.
  template <class S>
  std::vector<std::string> Texts() {
    Watched<S> screen;
    std::vector<std::string> texts;
    screen.afterLines = [&](ScreenRun& run) {
      // The hook runs on every frame, but the exact match lets only the frame at 4000 ms collect
      // the texts. If the step skipped that time the list would stay empty, which the callers'
      // size checks catch.
      if (run.now - runStart == 4000)
        for (TextLine* line : run.lines) texts.push_back(LineText(line));
    };
    script = [](std::uint32_t elapsed) {
      // Quits only after the texts have been taken.
      if (elapsed == 4100) host::PostQuit();
    };
    Show(screen);
    return texts;
  }
};

}  // namespace

TEST_F(ChoiceMenusTest, InformationMenuLeadsToThePlayerRifleAndArenaScreens) {
  // The order must match the choice numbers in ExpectChoices, top to bottom.
  ExpectChoices<InfoMenuScreen>({StatePlayerInfo, StateWeaponInfo, StateArenaInfo});
  ExpectWaysOut<InfoMenuScreen>();
}

TEST_F(ChoiceMenusTest, StatisticsMenuLeadsToTheOverviewAndBestLists) {
  ExpectChoices<StatsMenuScreen>({StatePlayersOverview, StateBestPlayers, StateBestRifles});
  ExpectWaysOut<StatsMenuScreen>();
}

TEST_F(ChoiceMenusTest, TheBackArrowWinsOverAChoiceUnderTheSamePress) {
  // Presses on the back arrow first, then on a choice while fading: back stands.
  script = [](std::uint32_t elapsed) {
    ClickAt(elapsed, 4000, 585, 40);
    // 4300 ms falls within the second of fading that began at 4000, so the screen is still running
    // when this press arrives.
    ClickAt(elapsed, 4300, 240, 180);
  };
  InfoMenuScreen screen;
  EXPECT_EQ(Show(screen), StateMainMenu);
}

TEST_F(ChoiceMenusTest, LayOutHeadingBackAndChoices) {
  const auto info = Texts<InfoMenuScreen>();
  ASSERT_EQ(info.size(), 3u);
  EXPECT_EQ(info[0], W1251F("Назад"));
  // A line's text comes back without separators: first the three titles run together, then the
  // three descriptions in the same order.
  EXPECT_EQ(info[1], std::string(W1251F("ИгрокиОружиеКарты")) + W1251F("Полная информация о всех игроках") +
                         W1251F("Информация об оружиии") + W1251F("Полная информация и советы о картах"));
  EXPECT_EQ(info[2], W1251F("ИнформацияИнформация об игре"));
  const auto stats = Texts<StatsMenuScreen>();
  ASSERT_EQ(stats.size(), 3u);
  EXPECT_EQ(stats[1], std::string(W1251F("Обзор игроковЛучшие игрокиЛучшие винтовки")) +
                          W1251F("Просмотр рейтингов игроковЛучшие игроки в КраскобойРейтинг 5 лучших винтовок"));
  EXPECT_EQ(stats[2], W1251F("СтатистикаКак хорошо вы играете?"));
}

TEST_F(ChoiceMenusTest, StatisticsMenuLeavesTheIconLightAt135) {
  // The information menu runs before and after the statistics menu, to show which of the two
  // changes the light.
  InfoMenuScreen info;
  info.SetUp(&device);
  info.TearDown(&device);
  StatsMenuScreen stats;
  stats.SetUp(&device);
  stats.TearDown(&device);
  // A light of 1.35 scales the ambient base of 0.4 to 0.54, and it stays after TearDown.
  EXPECT_FLOAT_EQ(IconScene()->ambient[0], 1.35f * 0.4f);
  // The information menu sets none of its own.
  info.SetUp(&device);
  info.TearDown(&device);
  EXPECT_FLOAT_EQ(IconScene()->ambient[0], 1.35f * 0.4f);
  // The icon scene is shared and keeps its light, so full light is restored for whatever runs
  // next.
  SetIconLight(1.0f);
}
