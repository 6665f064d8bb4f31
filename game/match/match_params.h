// The match parameters of each game type: the rules in force, where the
// level, body and rifle come from, the ammunition and the two limits. One
// table, read by the front end's match launch and by the match harness.
#pragma once
#include <cstdint>

#include "game/match/game_mode.h"

class PlayerProfileTable;
class WeaponTable;

enum GameType {
  GameTypeArcade = 0,
  GameTypeCaptureTheFlag = 1,
  GameTypeAssassins = 2,
  GameTypeDefenceAndAttack = 3,
  GameTypeFreeForAll = 4,
  GameTypeNetwork = 5,
};

// Where a launch value comes from.
enum class ParamSource {
  Random,        // the 15-bit generator, seeded from TimerMs first
  ArenaTable,    // the chosen arena through kArenaLevels
  ChosenPlayer,  // the chosen player's body model byte
  ChosenRifle,   // the chosen rifle's model byte / magazine word
  Fixed,         // the row's own number
};

struct GameTypeRow {
  std::int32_t mode;
  ParamSource level;
  ParamSource body;
  ParamSource rifle;
  ParamSource ammunition;
  std::int32_t fixedAmmunition;  // with ParamSource::Fixed
  std::int32_t timeLimit;        // minutes
  std::int32_t scoreLimit;
};

inline constexpr int kGameTypes = 6;
inline constexpr int kArenaCount = 5;
extern const GameTypeRow kGameTypeRows[kGameTypes];
// Level number of each arena index of the match set-up screen.
extern const std::int32_t kArenaLevels[kArenaCount];

// What a launch hands to the match.
struct MatchParams {
  std::int32_t gameType = 0;
  std::int32_t mode = ModeFreeForAll;
  std::int32_t level = 0;
  std::int32_t bodyModel = 0;
  std::int32_t rifleModel = 0;
  std::int32_t ammunition = 0;
  std::int32_t timeLimit = 0;
  std::int32_t scoreLimit = 0;
};

// The level number of an arena index; an index outside the table gives the
// level of arena 0.
std::int32_t LevelOfArena(int arena);

// The row of the game type (a type outside 0 to 5 reads as arcade) applied to
// the choices: the arena index, the chosen player's and rifle's rows of the
// given tables. Random values are drawn from host::Rand15 in the order level,
// body, rifle, after seeding it with TimerMs when the row draws anything (the
// network client, `host` false, keeps the arena's level). A chosen row
// outside its table reads as body 0, rifle 0 and the row of rifle 0 (or 20
// pellets without rifles). The network client's score limit is 0 until the
// host's reply sets it.
MatchParams MatchParamsFor(int gameType, int arena, int chosenPlayer, int chosenRifle,
                           const PlayerProfileTable& players, const WeaponTable& rifles,
                           bool host = true);
