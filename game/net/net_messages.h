// The messages peers of a network match exchange: raw little-endian records
// sent and read whole, each starting with NetMsgHeader. Type codes are
// hexadecimal constants with decimal-looking digits; the wire carries
// exactly these values. Every message comes from outside: ReadNetMessage
// takes one only when it is whole and its header names its real sender,
// and the sanitizers bring the remaining fields into range.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/math/matrix4.h"
#include "engine/math/vec3.h"

enum NetMsgType : std::uint32_t {
  kNetMsgPlayerState = 0x1,
  kNetMsgPlayerInfo = 0x16,
  kNetMsgInfoRequest = 0x32,
  kNetMsgSpawnRequest = 0x64,
  kNetMsgSpawnReply = 0x128,
  kNetMsgFire = 0x256,
  kNetMsgHit = 0x512,
  kNetMsgSettingsReply = 0x1024,
  kNetMsgSettingsRequest = 0x2048,
  kNetMsgPlayerOut = 0x4096,
};

inline constexpr std::size_t kNetMsgNameSize = 64;
inline constexpr std::int32_t kNetInfoMagic120 = 120;
inline constexpr int kNetBodyModels = 4;     // male1, male2, female1, female2
inline constexpr int kNetAnimations = 24;    // the body animation ranges

struct NetMsgHeader {
  std::uint32_t sender;  // the sending computer's local player id
  std::uint32_t type;    // NetMsgType
};
static_assert(sizeof(NetMsgHeader) == 8);
static_assert(offsetof(NetMsgHeader, type) == 4);

// Every computer, every frame, to all.
struct NetMsgPlayerState {
  NetMsgHeader header;
  Vec3 position;          // of the transform node
  Matrix4 bodyRotation;   // the transform node's rotation
  Matrix4 meshRotation;   // the mesh node's rotation
  std::uint8_t observer;
  std::uint8_t invulnerable;
  std::uint8_t protectionActive;
  std::uint8_t unused;
  std::int32_t wantedAnim;
  float pitch;            // degrees
  std::int32_t magazine;
};
static_assert(sizeof(NetMsgPlayerState) == 164);
static_assert(offsetof(NetMsgPlayerState, position) == 8);
static_assert(offsetof(NetMsgPlayerState, bodyRotation) == 20);
static_assert(offsetof(NetMsgPlayerState, meshRotation) == 84);
static_assert(offsetof(NetMsgPlayerState, observer) == 148);
static_assert(offsetof(NetMsgPlayerState, invulnerable) == 149);
static_assert(offsetof(NetMsgPlayerState, protectionActive) == 150);
static_assert(offsetof(NetMsgPlayerState, wantedAnim) == 152);
static_assert(offsetof(NetMsgPlayerState, pitch) == 156);
static_assert(offsetof(NetMsgPlayerState, magazine) == 160);

// Sent when the local player is set up (to all) and in answer to an
// information request (to the asker).
struct NetMsgPlayerInfo {
  NetMsgHeader header;
  std::int32_t bodyModel;                // 0 to 3
  char firstName[kNetMsgNameSize];       // "Network Player"
  char playerName[kNetMsgNameSize];      // the sender's session player name
  char thirdName[kNetMsgNameSize];       // "Network Player"
  char zeroName[kNetMsgNameSize];
  std::int32_t zero1;
  std::int32_t hitsScored;
  std::int32_t hitsTaken;
  std::int32_t zero2;
  std::int32_t value120;                 // kNetInfoMagic120
  std::uint8_t hostFlag;                 // 1: the sender hosts the session
  std::uint8_t zero3[3];
};
static_assert(sizeof(NetMsgPlayerInfo) == 292);
static_assert(offsetof(NetMsgPlayerInfo, bodyModel) == 8);
static_assert(offsetof(NetMsgPlayerInfo, firstName) == 12);
static_assert(offsetof(NetMsgPlayerInfo, playerName) == 76);
static_assert(offsetof(NetMsgPlayerInfo, thirdName) == 140);
static_assert(offsetof(NetMsgPlayerInfo, zeroName) == 204);
static_assert(offsetof(NetMsgPlayerInfo, zero1) == 268);
static_assert(offsetof(NetMsgPlayerInfo, hitsScored) == 272);
static_assert(offsetof(NetMsgPlayerInfo, hitsTaken) == 276);
static_assert(offsetof(NetMsgPlayerInfo, zero2) == 280);
static_assert(offsetof(NetMsgPlayerInfo, value120) == 284);
static_assert(offsetof(NetMsgPlayerInfo, hostFlag) == 288);

// The header alone: information request, spawn request, fire, settings
// request and player out.
using NetMsgInfoRequest = NetMsgHeader;
using NetMsgSpawnRequest = NetMsgHeader;
using NetMsgFire = NetMsgHeader;
using NetMsgSettingsRequest = NetMsgHeader;
using NetMsgPlayerOut = NetMsgHeader;

// The host's answer to a spawn request: where the asker starts.
struct NetMsgSpawnReply {
  NetMsgHeader header;
  Vec3 point;
};
static_assert(sizeof(NetMsgSpawnReply) == 20);
static_assert(offsetof(NetMsgSpawnReply, point) == 8);

// The host decided a pellet hit: victim, shooter and the victim's new spawn point.
struct NetMsgHit {
  NetMsgHeader header;
  std::uint32_t victim;
  std::uint32_t shooter;
  Vec3 spawn;
};
static_assert(sizeof(NetMsgHit) == 28);
static_assert(offsetof(NetMsgHit, victim) == 8);
static_assert(offsetof(NetMsgHit, shooter) == 12);
static_assert(offsetof(NetMsgHit, spawn) == 16);

// The host's match settings for a client before its match.
struct NetMsgSettingsReply {
  NetMsgHeader header;
  std::int32_t level;       // the level record
  std::int32_t scoreLimit;
  std::int32_t mode;        // GameMode 0 to 3, -1 for none
  std::int32_t zero;
};
static_assert(sizeof(NetMsgSettingsReply) == 24);
static_assert(offsetof(NetMsgSettingsReply, level) == 8);
static_assert(offsetof(NetMsgSettingsReply, scoreLimit) == 12);
static_assert(offsetof(NetMsgSettingsReply, mode) == 16);
static_assert(offsetof(NetMsgSettingsReply, zero) == 20);

// The information message of a local player: "Network Player" as the first
// and third names, the player's name between, the counts, 120, the host flag.
inline constexpr char kNetPlayerLabel[] = "Network Player";
NetMsgPlayerInfo MakeNetPlayerInfo(std::uint32_t sender, std::int32_t bodyModel, const char* name,
                                   std::int32_t hitsScored, std::int32_t hitsTaken, bool host);

// The size of a message of that type, 0 for a type not handled.
std::size_t NetMessageSize(std::uint32_t type);

// The type of a message read from the transport, or 0 when it must be
// dropped: a type not handled, fewer bytes than its type's size, a header
// sender other than the transport's sender (or 0), or a state, spawn reply
// or hit with a number that is not finite.
std::uint32_t ReadNetMessage(const void* data, std::size_t size, std::uint32_t transportSender);

// Brings an information record's fields into range: names end within their
// 64 bytes, a body model outside 0-3 reads as 0.
void SanitizeNetPlayerInfo(NetMsgPlayerInfo* info);
// A wanted animation outside the 24 ranges reads as 0.
void SanitizeNetPlayerState(NetMsgPlayerState* state);
// True when every float of the state is finite.
bool NetPlayerStateFinite(const NetMsgPlayerState& state);
