// Network play: every computer runs its own copy of the match with its
// local player in slot 0 and one network Player for each peer. Each frame
// every computer sends its local player's state; shots, spawns, hits and
// player information travel as events. Only the host decides hits and
// spawn points. Messages are polled once per frame (PollNetwork).
//
// The per-slot records (last state, last information, when the state was
// last heard) are process-wide, eight slots, slot 0 the local player.
#pragma once
#include <cstdint>

#include "engine/math/vec3.h"
#include "game/net/net_messages.h"

class Game;
class Player;

inline constexpr int kNetSlots = 8;
inline constexpr int kNetPollMessages = 10;          // handled per frame at most
inline constexpr std::uint32_t kNetReceiveSize = 4096;
inline constexpr std::uint32_t kNetSilenceMs = 60000;  // a silent peer is removed

// The records of slot 0 to 7 (null outside).
NetMsgPlayerState* NetStateRecord(int slot);
NetMsgPlayerInfo* NetInfoRecord(int slot);
std::uint32_t NetLastHeard(int slot);
// The local player's information as it is sent.
const NetMsgPlayerInfo& NetLocalInfo();
// True once this match ended because its host went silent or away.
bool NetHostLost();
// Clears every record and the players kept after their removal (deleted).
void ResetNetRecords();

// Once per frame in a network match: up to 10 messages (system messages
// and every handler), the local state to all, the host's time-outs; the
// host's silence (or its player's destruction) ends the match.
void PollNetwork(Game* game);
// The local player's state to all.
void SendPlayerState(Game* game);
// The network player of the slot whose information record carries the id.
void CreateNetPlayer(Game* game, int team, std::uint32_t id);
// Places a player at a point sent by the host (y lifted by 3/4 of the local
// body's height) and resets it, with the four-step protection when protect.
void PlaceNetPlayer(Game* game, Player* player, int protect, float x, float y, float z);
// The host's spawn choice: in free-for-all the spawn point farthest from
// every player (the first on ties), else the origin.
Vec3 NetSpawnPoint(Game* game);
// Takes the peer of the slot (1 to count - 1) out of the match: the slots
// behind move down. A host's slot ends the match.
void RemovePeer(Game* game, int slot);

// The local player's part, called by its set-up: information and the
// information request to all, then its first placement (a client asks for a
// spawn point and waits, unprotected and invulnerable; the host is placed
// with protection).
void NetSetUpLocalPlayer(Game* game, Player* local, int bodyModel, const char* name);
// The session name of the local player (its player record), "Unknown" when
// the transport does not know it.
const char* NetLocalName(Game* game);
// Events of the local player and the host's pellets.
void NetSendFireMessage(Game* game);
void NetSendHitMessage(Game* game, Player* victim, Player* shooter);
void NetRespawn(Game* game, Player* local);
// The host's answer to a settings request.
NetMsgSettingsReply MakeNetSettingsReply(const Game* game);
// Deletes the players removed during the match (at teardown, when no pellet
// can name them any more).
void ReleaseRemovedNetPlayers();
