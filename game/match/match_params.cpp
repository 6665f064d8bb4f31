/*
 * Works out the settings a match starts with. MatchParamsFor picks the table row of the game type,
 * which gives the mode and limits and names the source of the other values: a random draw, the
 * arena, the chosen player, the chosen rifle or a fixed number. The model numbers are
 * range-checked last, whatever their source.
 */
#include "game/match/match_params.h"

#include "engine/timer.h"
#include "game/records/record_layouts.h"
#include "game/records/record_table.h"
#include "host/rand15.h"

namespace {
constexpr std::int32_t kArcadeAmmunition = 120;
constexpr std::int32_t kMatchMinutes = 20;
constexpr std::int32_t kTeamScoreLimit = 3;
constexpr std::int32_t kSoloScoreLimit = 12;
constexpr std::int32_t kPelletsWithoutRifles = 20;
constexpr int kRandomLevels = 5;
constexpr int kRandomBodies = 4;
constexpr int kRandomRifles = 3;

using S = ParamSource;
}  // namespace

// Indexed by game type, so the order of the rows matters. A fixed ammunition of 0 goes unused:
// those rows take the rifle's magazine.
const GameTypeRow kGameTypeRows[kGameTypes] = {
    {ModeFreeForAll, S::Random, S::Random, S::Random, S::Fixed, kArcadeAmmunition, kMatchMinutes,
     kSoloScoreLimit},
    {ModeCaptureTheFlag, S::ArenaTable, S::ChosenPlayer, S::ChosenRifle, S::ChosenRifle, 0,
     kMatchMinutes, kTeamScoreLimit},
    {ModePresident, S::ArenaTable, S::ChosenPlayer, S::ChosenRifle, S::ChosenRifle, 0,
     kMatchMinutes, kTeamScoreLimit},
    {ModeTimedDefence, S::ArenaTable, S::ChosenPlayer, S::ChosenRifle, S::ChosenRifle, 0,
     kMatchMinutes, kTeamScoreLimit},
    {ModeFreeForAll, S::ArenaTable, S::ChosenPlayer, S::ChosenRifle, S::ChosenRifle, 0,
     kMatchMinutes, kSoloScoreLimit},
    {ModeFreeForAll, S::Random, S::Random, S::Random, S::Fixed, kArcadeAmmunition, kMatchMinutes,
     kSoloScoreLimit},
};

const std::int32_t kArenaLevels[kArenaCount] = {1, 2, 4, 0, 3};

std::int32_t LevelOfArena(int arena) {
  // Arena 2 gives level 4; an arena outside 0 to 4 counts as arena 0 and gives level 1.
  return kArenaLevels[arena >= 0 && arena < kArenaCount ? arena : 0];
}

MatchParams MatchParamsFor(int gameType, int arena, int chosenPlayer, int chosenRifle,
                           const PlayerProfileTable& players, const WeaponTable& rifles,
                           bool host) {
  if (gameType < 0 || gameType >= kGameTypes) gameType = GameTypeArcade;
  const GameTypeRow& row = kGameTypeRows[gameType];
  // A network client gets a score limit of 0 and draws no level of its own, keeping the one from
  // the arena table.
  const bool client = gameType == GameTypeNetwork && !host;

  MatchParams p;
  p.gameType = gameType;
  p.mode = row.mode;
  p.timeLimit = row.timeLimit;
  p.scoreLimit = client ? 0 : row.scoreLimit;
  p.level = LevelOfArena(arena);

  const bool draws = row.level == S::Random || row.body == S::Random || row.rifle == S::Random;
  if (draws) host::SeedRand15(TimerMs());
  if (row.level == S::Random && !client) p.level = host::Rand15() % kRandomLevels;

  const PlayerProfile* profile = players.Get(chosenPlayer);
  const WeaponRecord* rifle = rifles.Get(chosenRifle);
  // An unknown rifle falls back to record 0; if that is missing too, ammunition taken from the
  // rifle becomes 20.
  if (rifle == nullptr) rifle = rifles.Get(0);

  if (row.body == S::Random) {
    p.bodyModel = host::Rand15() % kRandomBodies;
  } else if (profile != nullptr) {
    // Read as a signed byte: 255 becomes -1, which the range check below turns into model 0.
    p.bodyModel = static_cast<std::int8_t>(profile->bodyModel);
  }
  if (row.rifle == S::Random) {
    p.rifleModel = host::Rand15() % kRandomRifles;
  } else if (rifle != nullptr) {
    p.rifleModel = static_cast<std::int8_t>(rifle->gunModel);
  }
  if (row.ammunition == S::Fixed) {
    p.ammunition = row.fixedAmmunition;
  } else {
    p.ammunition = rifle != nullptr ? rifle->magazine : kPelletsWithoutRifles;
  }
  // Damaged records never index outside the body and rifle tables.
  if (p.bodyModel < 0 || p.bodyModel >= kBodyModels) p.bodyModel = 0;
  if (p.rifleModel < 0 || p.rifleModel >= kGunModels) p.rifleModel = 0;
  return p;
}
