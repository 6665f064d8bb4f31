// The player, rifle and arena information screens through the cycle: which
// record each shows first, paging both ways with wrap-around, a held button
// stepping once, the texts they lay out, their voices, and how Run ends.
#include <gtest/gtest.h>

#include <set>

#include "engine/scene/mesh_node.h"
#include "frontend/screen_states.h"
#include "frontend/screens/arena_info_screen.h"
#include "frontend/screens/player_info_screen.h"
#include "frontend/screens/weapon_info_screen.h"
#include "game/media/sound_bank.h"
#include "host/text1251.h"
#include "menulib/icon3d.h"
#include "tests/screens/record_fixture.h"
#include "tests/screens/screen_fixture.h"

using namespace screen_test;

namespace {

constexpr int kPlusX = 540, kPlusY = 280, kMinusX = 540, kMinusY = 180, kBackX = 585, kBackY = 40;

class InfoScreensTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SetCatalogues();
    FreeWeaponVoices();
    FreeArenaVoices();
  }
  // What the pool says at `at` ms into Run, and which of the first `models`
  // icons are shown then.
  void Watch(std::uint32_t elapsed, std::uint32_t at, CycleScreen& screen, int models) {
    if (elapsed != at) return;
    seen.push_back(PooledText());
    std::string shown;
    for (int i = 0; i < models; ++i) {
      Icon3D* icon = screen.icons[std::size_t(i)];
      MeshNode* mesh = icon != nullptr ? icon->GetMeshObject() : nullptr;
      shown += mesh != nullptr && (mesh->flags & kNodeHidden) == 0 ? char('0' + i) : '-';
    }
    shownModels.push_back(shown);
  }
  // Holds plus for a second at `at` (one step), then clicks minus, minus, plus
  // 600 ms apart, watching the record before each step and after the last;
  // back at the end.
  void PageScript(CycleScreen& screen, int models) {
    script = [this, &screen, models](std::uint32_t elapsed) {
      Watch(elapsed, 2900, screen, models);
      if (elapsed == 3000) Post(host::kMsgLButtonDown, kPlusX, kPlusY);
      if (elapsed == 4000) Post(host::kMsgLButtonUp, kPlusX, kPlusY);
      Watch(elapsed, 4500, screen, models);
      ClickAt(elapsed, 4600, kMinusX, kMinusY);
      Watch(elapsed, 5200, screen, models);
      ClickAt(elapsed, 5300, kMinusX, kMinusY);
      Watch(elapsed, 5900, screen, models);
      ClickAt(elapsed, 6000, kPlusX, kPlusY);
      Watch(elapsed, 6600, screen, models);
      ClickAt(elapsed, 6700, kBackX, kBackY);
    };
  }
  // The first word of each watched pool text (the record's name), checking
  // that one pooled line is in use each time.
  std::vector<std::string> Names(std::size_t length) const {
    std::vector<std::string> names;
    for (const std::string& s : seen) {
      EXPECT_EQ(std::count(s.begin(), s.end(), '|'), 1) << s;
      names.push_back(s.substr(0, length));
    }
    return names;
  }
  // Back, idle and quit of one screen; the pool is empty and no voice bank
  // is left after each Run, also when a step came during the exit fade.
  template <class S>
  void CheckEndings(std::uint32_t idleMs) {
    enum How { ByBack, ByIdle, ByQuit };
    const struct {
      How how;
      ScreenState result;
    } cases[] = {{ByBack, StateInfoMenu}, {ByIdle, StateIdleEnd}, {ByQuit, StateIdleEnd}};
    for (const auto& c : cases) {
      SCOPED_TRACE(int(c.how));
      step = nullptr;
      script = nullptr;
      bool alive = false;  // still running a minute before the time-out
      if (c.how == ByBack) {
        script = [](std::uint32_t elapsed) {
          ClickAt(elapsed, 3000, kBackX, kBackY);
          ClickAt(elapsed, 3160, kPlusX, kPlusY);  // a step while the exit fades
        };
      } else if (c.how == ByIdle) {
        const std::uint32_t late = idleMs - 60000;
        step = [late](std::uint32_t elapsed) -> std::uint64_t {
          return elapsed > 3000 && elapsed < late ? 1000 : kFrameMs;
        };
        script = [&alive, late](std::uint32_t elapsed) {
          if (elapsed >= late) alive = true;
        };
      } else {
        script = [](std::uint32_t elapsed) {
          if (elapsed == 1000) host::PostQuit();
        };
      }
      S screen;
      EXPECT_EQ(Show(screen), c.result);
      if (c.how == ByIdle) {
        EXPECT_TRUE(alive);
        EXPECT_GE(took, idleMs);
        EXPECT_LT(took, idleMs + 5000);
      }
      if (c.how == ByQuit) {
        EXPECT_LT(took, 1100u);
      }
      EXPECT_EQ(PooledText(), "");
      EXPECT_FALSE(WeaponVoicesMade());
      EXPECT_FALSE(ArenaVoicesMade());
    }
  }
  std::vector<std::string> seen, shownModels;
};

}  // namespace

TEST_F(InfoScreensTest, EachScreenEndsByBackIdleAndQuitLeavingNoLineOrVoice) {
  SetPlayers({Profile("b1", false, 1, 5)});
  CheckEndings<PlayerInfoScreen>(120000);
  CheckEndings<WeaponInfoScreen>(600000);
  CheckEndings<ArenaInfoScreen>(600000);
}

TEST_F(InfoScreensTest, PlayerInfoShowsBuiltInProfilesOnlyBestFirstAndWrapsBothWays) {
  // By rating: top (created), b1, b2, the fillers, worst (created).
  std::vector<PlayerProfile> players = {Profile("top", true, 0, 900), Profile("b2", false, 0, 50, 0, 2),
                                        Profile("b1", false, 0, 80, 0, 1)};
  SetPlayers(players);
  PlayerProfileTable& table = GetPlayerProfiles();
  table.Set(RecordCount(table), Profile("worst", true, 0, 0, 2000000));
  PlayerInfoScreen screen;
  PageScript(screen, kBodyModels);
  EXPECT_EQ(Show(screen), StateInfoMenu);
  // The last built-in profile in rating order, the one before "worst".
  const std::string last = table.Get(RecordCount(table) - 2)->nickname;
  ASSERT_EQ(seen.size(), 5u);
  const std::vector<std::string> expected = {"b1", "b2", "b1", last, "b1"};
  std::vector<std::string> names;
  for (const std::string& s : seen) names.push_back(s.substr(0, s.find(W1251F("Имя:")[0])));
  EXPECT_EQ(names, expected);
  EXPECT_EQ(shownModels[0], "-1--");
  EXPECT_EQ(shownModels[1], "--2-");
  for (const std::string& s : seen) EXPECT_EQ(std::count(s.begin(), s.end(), '|'), 1) << s;
}

TEST_F(InfoScreensTest, PlayerInfoLaysOutElevenLabelledFacts) {
  PlayerProfile p = Profile("ace", false, 0, 100, 0, 3);
  p.age = 27;
  p.weight = 81;
  SetFieldText(p.height, "182");
  SetFieldText(p.style, "st");
  SetFieldText(p.accuracy, "ac");
  SetFieldText(p.tactics, "ta");
  SetFieldText(p.agility, "ag");
  SetFieldText(p.strength, "sr");
  SetFieldText(p.description, "de");
  SetPlayers({p});
  PlayerInfoScreen screen;
  script = [&](std::uint32_t elapsed) {
    Watch(elapsed, 3000, screen, kBodyModels);
    ClickAt(elapsed, 3200, kBackX, kBackY);
  };
  EXPECT_EQ(Show(screen), StateInfoMenu);
  ASSERT_EQ(seen.size(), 1u);
  const std::string expected =
      std::string("ace") +
      W1251F("Имя:Возраст:Рост:Вес:Стиль:Девиз:Меткость:Тактика:Ловкость:Сила:Описание:") +
      "N-ace27182" "81stM-aceactaagsrde|";
  EXPECT_EQ(seen[0], expected);
  EXPECT_EQ(shownModels[0], "---3");
}

TEST_F(InfoScreensTest, WeaponInfoPagesTheCatalogueInOrderSpeakingEachName) {
  // Rifle 5 rates best: the catalogue order holds all the same.
  for (int i = 0; i < kBuiltInWeaponCount; ++i)
    GetWeaponTable().Set(i, DefaultWeaponRecord(i, 0, 0, i == 5 ? 100 : i));
  WeaponInfoScreen screen;
  PageScript(screen, kGunModels);
  std::vector<int> playing;
  auto paging = script;
  script = [&](std::uint32_t elapsed) {
    paging(elapsed);
    if ((elapsed == 2900 || elapsed == 4500) && WeaponVoicesMade()) {
      SoundBank* voices = GetWeaponVoices();
      for (int g = 0; g < kBuiltInWeaponCount; ++g)
        if (voices->IsGroupPlaying(g)) playing.push_back(g);
    }
  };
  EXPECT_EQ(Show(screen), StateInfoMenu);
  EXPECT_FALSE(WeaponVoicesMade());
  auto name = [](int n) { return std::string(DefaultWeaponRecord(n, 0, 0, 0).name); };
  ASSERT_EQ(seen.size(), 5u);
  std::vector<std::string> names;
  for (const std::string& s : seen) names.push_back(s.substr(0, s.find(W1251F("Тип:"))));
  EXPECT_EQ(names, (std::vector<std::string>{name(0), name(1), name(0), name(7), name(0)}));
  EXPECT_EQ(names[0], "TT-75");
  EXPECT_EQ(shownModels[0], std::string(3, '-').replace(DefaultWeaponRecord(0, 0, 0, 0).gunModel, 1, 1,
                                                          char('0' + DefaultWeaponRecord(0, 0, 0, 0).gunModel)));
  EXPECT_EQ(playing, (std::vector<int>{0, 1}));
}

TEST_F(InfoScreensTest, ArenaInfoStartsAtTheBestRatedAndWrapsItsDescription) {
  const int wins[kBuiltInArenaCount] = {10, 30, 50, 20, 40};  // by rating: 2, 4, 1, 3, 0
  for (int i = 0; i < kBuiltInArenaCount; ++i) {
    ArenaRecord a = DefaultArenaRecord(i);
    a.wins = wins[i];
    GetArenaTable().Set(i, a);
  }
  ArenaInfoScreen screen;
  PageScript(screen, kArenaPictures);
  std::vector<float> rows;  // the description's line heights, first frame
  float left = 1e9f;
  auto paging = script;
  script = [&](std::uint32_t elapsed) {
    paging(elapsed);
    if (elapsed != 2900) return;
    TextLinePool& pool = GetTextLinePool();
    for (int i = 0; i < kPooledTextLines; ++i) {
      if (pool.inUse[std::size_t(i)] != 1) continue;
      const TextLine* line = pool.lines[std::size_t(i)].get();
      std::set<float> ys;
      for (int k = 0; k < line->letterCount; ++k) {
        const Vec3& rest = line->letters[k].path[2];
        if (rest.y < 245.0f) continue;
        ys.insert(rest.y);
        left = std::min(left, rest.x);
      }
      rows.assign(ys.begin(), ys.end());
    }
  };
  EXPECT_EQ(Show(screen), StateInfoMenu);
  auto name = [](int n) { return std::string(DefaultArenaRecord(n).name); };
  ASSERT_EQ(seen.size(), 5u);
  std::vector<std::string> names;
  for (const std::string& s : seen) names.push_back(s.substr(0, s.find(W1251F("Размер:"))));
  EXPECT_EQ(names, (std::vector<std::string>{name(2), name(4), name(2), name(0), name(2)}));
  const int picture = DefaultArenaRecord(2).picture;
  EXPECT_EQ(shownModels[0], std::string(5, '-').replace(std::size_t(picture), 1, 1, char('0' + picture)));
  // The short description, whole, over several lines 14 apart from x 220.
  auto letters = [](std::string s) {
    std::erase(s, ' ');
    return s;
  };
  const ArenaRecord best = DefaultArenaRecord(2);
  EXPECT_EQ(letters(seen[0]),
            letters(std::string(best.name) + W1251F("Размер:") + best.size + best.shortDescription + "|"));
  ASSERT_GE(rows.size(), 2u);
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_FLOAT_EQ(rows[i] - rows[i - 1], 14.0f);
  EXPECT_NEAR(left, 220.0f, 3.0f);
  EXPECT_FALSE(ArenaVoicesMade());
}
