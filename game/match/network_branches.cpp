// The match's network branches, served by network play.
#include "game/match/network_branches.h"

#include "game/match/game.h"
#include "game/net/network_play.h"
#include "game/rules/roster.h"

const char* NetLocalPlayerName(Game* game) { return NetLocalName(game); }

void NetPlaceLocalPlayer(Game* game, Player* local, int bodyModel) {
  // The last argument is the name in roster slot 0, read at the moment of the call.
  NetSetUpLocalPlayer(game, local, bodyModel, SlotName(0));
}

void NetSendFire(Game* game) { NetSendFireMessage(game); }

void NetSendHit(Game* game, Player* victim, Player* shooter) { NetSendHitMessage(game, victim, shooter); }

void NetRespawnKey(Game* game, Player* local) { NetRespawn(game, local); }

void NetFrame(Game* game) { PollNetwork(game); }

// The game is not needed: network play keeps its own record of removed players, so they are
// released without naming a match.
void NetReleasePlayers(Game*) { ReleaseRemovedNetPlayers(); }
