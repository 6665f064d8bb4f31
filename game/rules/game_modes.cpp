#include "game/rules/game_modes.h"

#include "engine/scene/mesh_node.h"
#include "engine/timer.h"
#include "game/match/centre_lines.h"
#include "game/match/game.h"
#include "game/match/game_mode.h"
#include "game/match/match_log.h"
#include "game/players/player.h"
#include "game/rules/flag.h"
#include "game/rules/message_ticker.h"
#include "game/rules/objective_step.h"
#include "game/rules/roster.h"
#include "host/text1251.h"

namespace {
constexpr int kRed = 0;   // roster teams
constexpr int kBlue = 1;

void PresidentRule(Player* player);
void TimedDefenceRules(Player* player);

constexpr FlagTouchRule kPickUp{-1, false, true};

const GameModeRules kModeRules[4] = {
    // Capture the flag: either flag is picked up by the other team.
    {nullptr, true, {kPickUp, kPickUp}},
    // President: a blue at the red flag scores for blue; reds take the blue flag.
    {PresidentRule, true, {{kBlue, false, false}, kPickUp}},
    // Timed defence: an attacker at the red flag scores, revives everybody and
    // carries it; a defender at the blue flag scores for red.
    {TimedDefenceRules, true, {{kBlue, true, true}, {kRed, true, false}}},
    // Free-for-all: no objective.
    {nullptr, false, {}},
};

// The slot of a player in its match, -1 when not there.
int SlotOf(const Game* g, const Player* p) {
  if (p->slot >= 0 && p->slot < kMaxPlayers && g->players[p->slot] == p) return p->slot;
  for (int i = 0; i < g->numPlayers && i < kMaxPlayers; ++i)
    if (g->players[i] == p) return i;
  return -1;
}

std::int32_t Elapsed(const Game* g) { return std::int32_t(TimerMs()) - g->createdAt; }

// Every present player respawned with protection; observers back in play
// when `revive`.
void RespawnEverybody(Game* g, bool revive) {
  for (int i = 0; i < kMaxPlayers; ++i) {
    Player* p = g->players != nullptr ? g->players[i] : nullptr;
    if (p == nullptr) continue;
    if (revive) p->observer = 0;
    p->Respawn(1);
  }
}

void ShowPoint(int team) {
  ShowCentreMessage(team == kRed ? W1251F("ОЧКО КРАСНЫМ!") : W1251F("ОЧКО СИНИМ!"), kPointCountdown);
}

void AddPoint(Game* g, int team) {
  if (team == kRed) {
    ++g->redScore;
  } else {
    ++g->blueScore;
  }
}

bool AtHome(const Flag* flag) {
  return !flag->carried && Length(FlagPosition(flag) - flag->base) <= kFlagHomeDistance;
}

void PickUp(Player* player, Flag* flag) {
  Game* g = player->game;
  if (flag->team == 1) {
    MATCH_LOG(g, "@@@@@@@@@@@@@@@@%s", W1251("взял красный флаг"));
  } else {
    MATCH_LOG(g, "@@@@@@@@@@@@@@@@@@@%s", W1251("схватил синий флаг"));
  }
  player->carrying = 1;
  player->carriedFlag = flag;
  flag->carrier = player;
  flag->carried = 1;
  AddMessageText(Elapsed(g), player->team - 1, TakeFlag(SlotName(SlotOf(g, player)), flag->team - 1));
}

// Touching a flag that is not carried: nothing for its own team while it is
// at home, else what the mode's table says.
void Touch(Player* player, Flag* flag, const FlagTouchRule& rule) {
  if (player->team == flag->team && AtHome(flag)) return;
  if (rule.pointFor >= 0) {
    if (rule.revive) {
      TeamPointWithRevive(player->game, rule.pointFor);
    } else {
      TeamPoint(player->game, rule.pointFor);
    }
  }
  if (rule.pickUp) PickUp(player, flag);
}

bool Touches(const Player* player, const Flag* flag) {
  return flag != nullptr && !flag->carried && Length(player->BodyPosition() - FlagPosition(flag)) < kFlagTouchDistance;
}

// A carrier: the enemy flag scores at his own base while his own flag is
// home; his own flag goes back once he brings it to its base.
void Carry(Player* player) {
  Game* g = player->game;
  MATCH_LOG(g, "%s", W1251("удерживает флаг"));
  Flag* flag = player->carriedFlag;
  Flag* own = player->team == 1 ? g->redFlag : player->team == 2 ? g->blueFlag : nullptr;
  if (flag == nullptr || own == nullptr) {
    player->carrying = 0;
    return;
  }
  const bool atOwnBase = Length(player->BodyPosition() - own->base) < kFlagDeliverDistance;
  if (flag != own) {
    if (atOwnBase && player->team == 1) MATCH_LOG(g, "%s", W1251("Достаточно близко для захвата флага"));
    if (atOwnBase && !own->carried && Length(FlagPosition(own) - own->base) < kFlagCaptureHomeDistance) {
      CaptureFlag(player, player->team - 1);
      player->carrying = 0;
      player->carriedFlag = nullptr;
    }
  } else if (atOwnBase) {
    flag->ReturnToBase();
    flag->carrier = nullptr;
    player->carrying = 0;
    player->carriedFlag = nullptr;
  }
}

void FlagStep(Player* player, const GameModeRules& rules) {
  Game* g = player->game;
  if (player->kind == PlayerNetwork) return;
  if (player->carrying) {
    Carry(player);
    return;
  }
  Flag* flags[2] = {g->redFlag, g->blueFlag};
  for (int f = 0; f < 2; ++f) {
    if (!Touches(player, flags[f])) continue;
    Touch(player, flags[f], rules.touch[f]);
    return;
  }
}

// The president's death: a point for red (which respawns everybody).
void PresidentRule(Player* player) {
  Game* g = player->game;
  for (int i = 0; i < g->numPlayers && i < kMaxPlayers; ++i) {
    const Player* p = g->players[i];
    if (p != nullptr && p->role == BotPresident && p->dead) {
      TeamPoint(g, kRed);
      return;
    }
  }
}

// The defenders' clock ran out: a point for blue. A team with nobody left
// alive gives the other team a point (the reds only once the local player
// watches).
void TimedDefenceRules(Player* player) {
  Game* g = player->game;
  if (g->defenceUp) TeamPointWithRevive(g, kBlue);
  bool redAlive = false, blueAlive = false;
  for (int i = 1; i < g->numPlayers && i < kMaxPlayers; ++i) {
    const Player* p = g->players[i];
    if (p == nullptr || p->dead) continue;
    if (p->team == 1) redAlive = true;
    if (p->team == 2) blueAlive = true;
  }
  const Player* local = g->players[0];
  const bool redsOut = local != nullptr && local->observer && !redAlive;
  const bool bluesOut = !blueAlive;
  if (redsOut) TeamPointWithRevive(g, kBlue);
  if (bluesOut) TeamPointWithRevive(g, kRed);
}
}  // namespace

const GameModeRules* RulesOfMode(int mode) { return mode >= 0 && mode < 4 ? &kModeRules[mode] : nullptr; }

Vec3 FlagPosition(const Flag* flag) {
  if (flag->carried && flag->carrier != nullptr)
    return flag->carrier->BodyPosition() + Vec3(0.0f, kFlagCarryHeight, 0.0f);
  return flag->mesh != nullptr ? flag->mesh->position : flag->base;
}

void TeamPointWithRevive(Game* g, int team) {
  if (team == kRed || team == kBlue) {
    AddPoint(g, team);
    RespawnEverybody(g, true);
    ShowPoint(team);
  }
  g->defenceStart = std::int32_t(TimerMs());
  g->defenceUp = 0;
}

void TeamPoint(Game* g, int team) {
  if (team != kRed && team != kBlue) return;
  AddPoint(g, team);
  RespawnEverybody(g, false);
  ShowPoint(team);
}

void CaptureFlag(Player* player, int team) {
  Game* g = player->game;
  if (team != kRed && team != kBlue) return;
  AddPoint(g, team);
  if (Flag* captured = team == kRed ? g->blueFlag : g->redFlag) {
    captured->ReturnToBase();
    captured->carrier = nullptr;
  }
  const char* name = SlotName(SlotOf(g, player));
  if (team == kBlue) {
    AddMessage(Elapsed(g), 0, W1251F("Игрок %s захватил %s флаг!"), name, "Red");
  } else {
    AddMessage(Elapsed(g), -1, W1251F("Игрок %s захватил %s флаг!"), name, W1251F("Синий"));
  }
  for (int slot = 0; slot < kRosterSlots; ++slot) {
    const RosterSlot* s = GetRosterSlot(slot);
    if (s == nullptr || s->team != team) continue;
    for (int k = 0; k < kCaptureHits; ++k) CountHit(slot, 1);
  }
  ShowPoint(team);
}

void RunObjectiveStep(Player* player) {
  if (player == nullptr || player->game == nullptr) return;
  const GameModeRules* rules = RulesOfMode(player->game->mode);
  if (rules == nullptr) return;
  if (rules->beforeFlags != nullptr) rules->beforeFlags(player);
  if (rules->flagStep) FlagStep(player, *rules);
}
