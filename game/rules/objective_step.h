// The per-player objective step of the team modes (flags, the president,
// timed defence), run from every player's update for players that are not
// observers. Filled in by the game modes' rules; until then it does nothing.
#pragma once

class Player;

void RunObjectiveStep(Player* player);
