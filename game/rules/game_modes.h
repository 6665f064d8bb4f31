// The objectives of the team modes, one table of modes: what each mode runs
// before the flag step (the president rule, the timed-defence rules) and what
// touching each flag does in it (pick it up, or a point for a team, with or
// without reviving everybody). Free-for-all has no objective.
#pragma once
#include <cstdint>

#include "engine/math/vec3.h"

class Flag;
class Game;
class Player;

inline constexpr float kFlagTouchDistance = 35.0f;   // a player touches a flag
inline constexpr float kFlagHomeDistance = 20.0f;    // a flag is at home (<=)
inline constexpr float kFlagDeliverDistance = 35.0f;  // a carrier at his own base
inline constexpr float kFlagCaptureHomeDistance = 40.0f;  // own flag home enough to capture
inline constexpr std::int32_t kPointCountdown = 4;
inline constexpr int kCaptureHits = 5;  // hits credited to each slot of a capturing team

// What touching one flag does in a mode.
struct FlagTouchRule {
  std::int32_t pointFor;  // roster team scoring (0 red, 1 blue), -1 none
  bool revive;            // the point revives everybody (TeamPointWithRevive)
  bool pickUp;            // the player then carries the flag
};

struct GameModeRules {
  void (*beforeFlags)(Player* player);  // null: nothing before the flag step
  bool flagStep;                        // the mode has the flag step at all
  FlagTouchRule touch[2];               // [0] the red flag, [1] the blue flag
};

// The rules of a GameMode; null outside 0 to 3.
const GameModeRules* RulesOfMode(int mode);

// Team 0 red, 1 blue: a point for the team; every player (observers no
// longer) respawns protected; the centre line tells who scored; the
// defenders' clock restarts and its expiry is taken. Another team value only
// restarts the clock.
void TeamPointWithRevive(Game* game, int team);
// The same without clearing observers or touching the defenders' clock;
// another team value does nothing.
void TeamPoint(Game* game, int team);
// The player of team 0 (red) or 1 (blue) brought the enemy flag home: a
// point, the flag back on its base, the ticker line, five hits for every
// slot of the team and the centre line.
void CaptureFlag(Player* player, int team);

// The flag's position: above its carrier while carried, else where it stands.
Vec3 FlagPosition(const Flag* flag);
