// The per-player objective step of the team modes (flags, the president,
// timed defence), run from every player's update for players that are not
// observers; the rules of each mode are in game/rules/game_modes.h.
#pragma once

class Player;

void RunObjectiveStep(Player* player);
