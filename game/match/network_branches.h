// The network branches of the match: what the match, the player and the
// pellets do differently in a network match (game->isNetwork), each one call
// so network play plugs in here. Until it does, each does what a match on one
// computer would.
#pragma once

class Game;
class Player;

// SetUpLocalPlayer: the roster name of the local player in a network match.
const char* NetLocalPlayerName(Game* game);
// SetUpLocalPlayer, once the body is built: player information and requests
// to all, and the first placement (a client unprotected and waiting for the
// server, a host with protection).
void NetPlaceLocalPlayer(Game* game, Player* local, int bodyModel);
// Player::Fire of the local player: the fire message to all peers.
void NetSendFire(Game* game);
// A pellet hit decided on the host: the hit message with the victim's new
// spawn point to all.
void NetSendHit(Game* game, Player* victim, Player* shooter);
// The respawn key in a network match (the hit taken is already counted).
void NetRespawnKey(Game* game, Player* local);
// Once per frame in a network match: the peer messages.
void NetFrame(Game* game);
// Teardown: the players taken out of the match during it.
void NetReleasePlayers(Game* game);
