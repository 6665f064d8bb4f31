#include "game/match/network_branches.h"

#include "game/match/game.h"
#include "game/players/player.h"

const char* NetLocalPlayerName(Game*) { return "Unknown"; }

void NetPlaceLocalPlayer(Game*, Player* local) {
  if (local != nullptr) local->Respawn(1);
}

void NetSendFire(Game*) {}

void NetSendHit(Game*, Player*, Player*) {}

void NetRespawnKey(Game*, Player* local) {
  if (local != nullptr) local->Respawn(1);
}

void NetFrame(Game*) {}
