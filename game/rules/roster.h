// Who plays in the eight slots of a match (a player profile, a network
// player or nobody), their teams, names and hit counts, the two teams with
// their names, colours and scores, and the scoreboard drawn from them. All
// process-wide: the match start resets it for every match.
#pragma once
#include <cstdint>

#include "engine/math/vec3.h"

class Font;
class RenderDevice;

inline constexpr int kRosterSlots = 8;
inline constexpr int kRosterTeams = 2;
inline constexpr int kRosterNameSize = 64;  // 63 bytes and the terminator
inline constexpr std::int32_t kProfileNobody = -1;
inline constexpr std::int32_t kProfileNetwork = -10;

struct RosterSlot {
  std::int32_t profile = kProfileNobody;  // player-table row, -1 nobody, -10 network
  std::int32_t team = 0;                  // 0 red, 1 blue
  char name[kRosterNameSize] = {};
  std::int32_t hitsScored = 0;
  std::int32_t hitsTaken = 0;
};

struct Team {
  char name[kRosterNameSize] = {};
  Vec3 colour{0.0f, 0.0f, 0.0f};
  std::int32_t score = -1;  // -1: the scoreboard sums the members' hits
};

// The slot or team, or null outside the range.
const RosterSlot* GetRosterSlot(int slot);
const Team* GetTeam(int team);

// Stores the eight profile indices, zeroes every count, names every slot
// "Никто" or, for a valid player-table row, its nickname (and counts a game
// for that profile).
void RosterInit(const std::int32_t profiles[kRosterSlots]);
// Team 0 or 1: name, colour, score -1.
void TeamSet(int team, const char* name, float r, float g, float b);
void RosterSetTeams(const std::int32_t teams[kRosterSlots]);
// Each ignores slots outside 0 to 7. SetSlot works as RosterInit for one
// slot; SetNetSlot makes a network slot (name cut to 63 bytes); ClearSlot
// leaves nobody on team 0.
void RosterSetSlot(int slot, std::int32_t profile);
void RosterSetTeam(int slot, int team);
void RosterSetNetSlot(int slot, int team, const char* name, int hitsScored, int hitsTaken);
void RosterClearSlot(int slot);

// scored 0: the slot was hit (a loss for its profile), 1: it hit somebody
// (a win). Network slots count without a profile; nobody counts nothing.
void CountHit(int slot, int scored);
void TeamSetScore(int team, int score);

// hits scored x 1.1 - hits taken x 0.9.
float ScoreOf(int hitsScored, int hitsTaken);
// The ranked slot (a profile or network player on team 0 or 1) with the best
// score, the lower slot on ties; -1 when none is ranked.
int BestSlot();
// Outside 0 to 7: "Никто", profile 0 and counts 0.
const char* SlotName(int slot);
std::int32_t SlotProfile(int slot);
std::int32_t SlotHits(int slot);
std::int32_t SlotHitsTaken(int slot);

// Scoreboard origin and scale (10, 10 and 1.0 at start).
void SetScoreboardX(float x);
void SetScoreboardY(float y);
void SetScoreboardScale(float scale);
float ScoreboardX();
float ScoreboardY();
float ScoreboardScale();

// Per team with members: its score (or the members' hits), name, column
// heads, then its members by descending score with their squares, names and
// counts. Texts need the font; without one only the squares are drawn.
void DrawScoreboard(RenderDevice* device, Font* font);
