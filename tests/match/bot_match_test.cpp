// Bots added by the first frame of matches on the data set: slots, teams,
// roles, profiles, bodies, skins and name tags; the president's tag and death.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/scene/mesh_node.h"
#include "engine/texture.h"
#include "engine/timer.h"
#include "game/hud/game_fonts.h"
#include "game/hud/name_tags.h"
#include "game/match/game.h"
#include "game/match/game_frame.h"
#include "game/match/game_mode.h"
#include "game/media/pvf.h"
#include "game/players/bot.h"
#include "game/players/bot_setup.h"
#include "game/players/player.h"
#include "game/records/record_tables.h"
#include "game/records/settings.h"
#include "game/rules/flag.h"
#include "game/rules/roster.h"
#include "host/clock.h"
#include "host/rand15.h"
#include "host/text1251.h"
#include "platform/keyboard.h"
#include "tests/match/match_data.h"
#include "tests/support/recording_device.h"

namespace {

constexpr int kProfiles = 50;  // as many as the built-in players: the table written at exit keeps its size
constexpr int kUserCreatedFrom = 38;  // rows 38 to 49 are the user's own

// Row i: nickname "Pi", body model i % 4, except every fifth row's byte lies
// outside the bodies; rows from kUserCreatedFrom on are user-created.
void FillProfiles() {
  for (int i = 0; i < kProfiles; ++i) {
    PlayerProfile p{};
    std::snprintf(p.nickname, sizeof p.nickname, "P%d", i);
    p.bodyModel = std::uint8_t(i % 5 == 4 ? 200 : i % 4);
    p.userCreated = i >= kUserCreatedFrom ? 1 : 0;
    GetPlayerProfiles().Set(i, p);
  }
}

std::string BodyDirectory(int profile) {
  static const char* const dirs[4] = {"male1", "male2", "female1", "female2"};
  const PlayerProfile* p = GetPlayerProfiles().Get(profile);
  int model = p != nullptr ? int(static_cast<std::int8_t>(p->bodyModel)) : 0;
  if (model < 0 || model > 3) model = 0;
  return std::string("graphics.dat/models/") + dirs[model] + "/";
}

// A launched match on the recording device; Frame runs one game frame. The
// player table gets the rows above and its own rows back at the end (the
// process writes it at exit).
struct BotsInMatch {
  BotsInMatch(int mode, std::uint32_t seed) {
    host::InstallManualClock(70000);
    host::SeedRand15(seed);
    for (int i = 0; i < GetPlayerProfiles().Count(); ++i) saved.push_back(*GetPlayerProfiles().Get(i));
    FillProfiles();
    SetSelectedPlayer(0);
    SetSelectedArena(0);
    game = std::make_unique<Game>(nullptr);
    game->pvf = &pvf;
    game->display->width = 640;
    game->display->height = 480;
    game->display->device = &device;
    game->input->keyboard = &keyboard;
    game->timeLimit = 20;
    game->scoreLimit = 1000;
    InitStartGame(game.get());
    StartMatch(game.get(), 1, 0, 1, 0, mode, 30);
  }
  ~BotsInMatch() {
    game.reset();
    for (std::size_t i = 0; i < saved.size(); ++i) GetPlayerProfiles().Set(int(i), saved[i]);
    host::RemoveManualClock();
  }
  void Frame() {
    host::AdvanceManualClock(20);
    GameFrame(game.get());
  }

  matchtest::MatchDir dir;
  RecordingDevice device;
  Keyboard keyboard;
  PvfDatabase pvf;
  std::unique_ptr<Game> game;
  std::vector<PlayerProfile> saved;
};

struct ModeCase {
  int mode;
  int teams[7];
  int roles[7];
};
class BotLineUp : public ::testing::TestWithParam<ModeCase> {};

TEST_P(BotLineUp, SevenBotsWithTheModesTeamsRolesAndDistinctBuiltInProfiles) {
  const ModeCase& c = GetParam();
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    BotsInMatch m(c.mode, seed);
    ASSERT_TRUE(m.dir.ok());
    ASSERT_EQ(m.game->loaded, 1);
    m.Frame();
    ASSERT_EQ(m.game->numPlayers, 8);
    std::set<int> profiles;
    for (int slot = 1; slot < 8; ++slot) {
      SCOPED_TRACE("slot " + std::to_string(slot) + " seed " + std::to_string(seed));
      Player* bot = m.game->players[slot];
      ASSERT_NE(bot, nullptr);
      EXPECT_EQ(bot->kind, PlayerBot);
      EXPECT_EQ(bot->slot, slot);
      EXPECT_EQ(bot->team, c.teams[slot - 1]);
      EXPECT_EQ(bot->role, c.roles[slot - 1]);
      EXPECT_EQ(GetRosterSlot(slot)->team, c.teams[slot - 1] - 1);
      EXPECT_STREQ(bot->mesh->name.Get(), ("BotPlayer" + std::to_string(slot)).c_str());
      EXPECT_EQ(bot->fireInterval, 5000);
      EXPECT_EQ(bot->capacity, 30);
      EXPECT_EQ(bot->protectionActive, 1);
      EXPECT_EQ(bot->mesh->parent, bot->body);
      EXPECT_EQ(bot->nameTag->parent, static_cast<SceneNode*>(bot->mesh));

      const int profile = SlotProfile(slot);
      EXPECT_EQ(profile, m.game->botProfiles[slot]);
      ASSERT_GE(profile, 0);
      EXPECT_LT(profile, kUserCreatedFrom);  // built-in only
      EXPECT_TRUE(profiles.insert(profile).second) << "profile " << profile << " twice";
      EXPECT_STREQ(SlotName(slot), std::string("P").append(std::to_string(profile)).c_str());

      // Body by the profile's model byte, skin by the team.
      const std::string body = BodyDirectory(profile);
      EXPECT_EQ(bot->animModel, m.pvf.FindOrLoad((body + "model.pvf").c_str(), nullptr));
      const Texture* skin = bot->mesh->mesh->faces[0].material->texture;
      ASSERT_NE(skin, nullptr);
      EXPECT_STREQ(skin->name.Get(), (body + (bot->team == 1 ? "ared.jpg" : "ablue.jpg")).c_str());
      EXPECT_EQ(skin->format, 16);
    }
    // A ninth bot finds no slot.
    addbot(m.game.get(), 2, BotFree);
    EXPECT_EQ(m.game->numPlayers, 8);
    EXPECT_EQ(m.game->players[0]->kind, PlayerLocal);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BotLineUp,
    ::testing::Values(ModeCase{ModeCaptureTheFlag, {1, 1, 1, 2, 2, 2, 2}, {1, 2, 2, 1, 1, 2, 2}},
                      ModeCase{ModePresident, {1, 1, 1, 2, 2, 2, 2}, {3, 3, 3, 4, 4, 5, 4}},
                      ModeCase{ModeTimedDefence, {1, 1, 1, 2, 2, 2, 2}, {1, 1, 1, 2, 2, 2, 2}},
                      ModeCase{ModeFreeForAll, {1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0}}));

// The band of a slot in the name-tag texture.
std::string TagBand(const Texture* t, int slot) {
  const std::size_t row = std::size_t(t->pitch);
  const auto* from = t->pixels + row * std::size_t(slot * kNameTagBand);
  return std::string(reinterpret_cast<const char*>(from), row * kNameTagBand);
}

TEST(President, WearsAWhiteTagAndHisDeathGivesRedAPointAndRespawnsEverybody) {
  BotsInMatch m(ModePresident, 4);
  ASSERT_EQ(m.game->loaded, 1);
  m.Frame();
  ASSERT_EQ(m.game->numPlayers, 8);
  Player* president = m.game->players[6];
  ASSERT_EQ(president->role, BotPresident);

  // His band shows "ПРЕЗИДЕНТ" in white, as a tag drawn alone would.
  NameTags alone;
  const Vec3 white(1, 1, 1);
  alone.SetTag(6, W1251F("ПРЕЗИДЕНТ"), GetFont(kFontNormal1), &white);
  const Texture* tags = m.game->nameTags->texture;
  EXPECT_EQ(TagBand(tags, 6), TagBand(alone.texture, 6));
  // A bodyguard's band is his roster name in blue.
  const Vec3 blue(0.4f, 0.4f, 0.9f);
  alone.SetTag(5, SlotName(5), GetFont(kFontNormal1), &blue);
  EXPECT_EQ(TagBand(tags, 5), TagBand(alone.texture, 5));
  bool lit = false;
  for (char c : TagBand(tags, 6)) lit = lit || c != 0;
  EXPECT_TRUE(lit);

  // Everybody out of the start's protection, then the president is hit.
  for (int slot = 0; slot < 8; ++slot) {
    Player* p = m.game->players[slot];
    p->protectionActive = p->invulnerable = p->frozen = 0;
    p->protectionCounter = -99;
  }
  m.game->redScore = m.game->blueScore = 0;
  KillPlayer(president);
  EXPECT_EQ(president->brainState, kBrainKilled);
  for (int i = 0; i < 3 && m.game->redScore == 0; ++i) m.Frame();
  EXPECT_EQ(m.game->redScore, 1);
  EXPECT_EQ(m.game->blueScore, 0);
  EXPECT_EQ(president->dead, 0);
  for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(m.game->players[slot]->protectionActive, 1) << slot;
}

}  // namespace
