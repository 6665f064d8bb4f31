/*
 * Checks the raw bytes of incoming messages and builds the outgoing player information.
 * ReadNetMessage looks up the size, compares the senders and rejects numbers that are not finite
 * before it names a type; the caller then copies the record out and runs the sanitizer for it. No
 * state is kept between calls.
 */
#include "game/net/net_messages.h"

#include <cmath>
#include <cstring>

namespace {

struct TypeSize {
  std::uint32_t type;
  std::size_t size;
};

// Serves both as the list of accepted types and as their minimum sizes: a type without a row gets
// size 0 and is dropped, so a new message needs its row here.
constexpr TypeSize kTypeSizes[] = {
    {kNetMsgPlayerState, sizeof(NetMsgPlayerState)},
    {kNetMsgPlayerInfo, sizeof(NetMsgPlayerInfo)},
    {kNetMsgInfoRequest, sizeof(NetMsgInfoRequest)},
    {kNetMsgSpawnRequest, sizeof(NetMsgSpawnRequest)},
    {kNetMsgSpawnReply, sizeof(NetMsgSpawnReply)},
    {kNetMsgFire, sizeof(NetMsgFire)},
    {kNetMsgHit, sizeof(NetMsgHit)},
    {kNetMsgSettingsReply, sizeof(NetMsgSettingsReply)},
    {kNetMsgSettingsRequest, sizeof(NetMsgSettingsRequest)},
    {kNetMsgPlayerOut, sizeof(NetMsgPlayerOut)},
};

// A name that ends within its 64 bytes is left alone; otherwise its last character gives way to
// the NUL.
void TerminateName(char (&name)[kNetMsgNameSize]) {
  const void* end = std::memchr(name, '\0', kNetMsgNameSize);
  if (!end) name[kNetMsgNameSize - 1] = '\0';
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Finite(const Matrix4& m) {
  for (float f : m.m)
    if (!std::isfinite(f)) return false;
  return true;
}

// Copies at most 63 characters and zeroes the rest, so no stale bytes are sent. A null src gives
// an empty name.
void CopyName(char (&dst)[kNetMsgNameSize], const char* src) {
  std::size_t n = 0;
  while (src && n + 1 < kNetMsgNameSize && src[n] != '\0') ++n;
  if (n) std::memcpy(dst, src, n);
  std::memset(dst + n, 0, kNetMsgNameSize - n);
}

}  // namespace

std::size_t NetMessageSize(std::uint32_t type) {
  for (const TypeSize& t : kTypeSizes)
    if (t.type == type) return t.size;
  return 0;
}

bool NetPlayerStateFinite(const NetMsgPlayerState& s) {
  return Finite(s.position) && Finite(s.bodyRotation) && Finite(s.meshRotation) && std::isfinite(s.pitch);
}

std::uint32_t ReadNetMessage(const void* data, std::size_t size, std::uint32_t transportSender) {
  if (!data || size < sizeof(NetMsgHeader) || transportSender == 0) return 0;
  NetMsgHeader h;
  // Copied out, since the raw buffer need not be aligned for the struct.
  std::memcpy(&h, data, sizeof h);
  const std::size_t need = NetMessageSize(h.type);
  // Extra bytes are allowed: a player state needs 164, so 163 are dropped and 200 pass.
  if (need == 0 || size < need || h.sender != transportSender) return 0;
  if (h.type == kNetMsgPlayerState) {
    NetMsgPlayerState s;
    std::memcpy(&s, data, sizeof s);
    if (!NetPlayerStateFinite(s)) return 0;
  } else if (h.type == kNetMsgSpawnReply) {
    NetMsgSpawnReply r;
    std::memcpy(&r, data, sizeof r);
    if (!Finite(r.point)) return 0;
  } else if (h.type == kNetMsgHit) {
    NetMsgHit hit;
    std::memcpy(&hit, data, sizeof hit);
    if (!Finite(hit.spawn)) return 0;
  }
  return h.type;
}

void SanitizeNetPlayerInfo(NetMsgPlayerInfo* info) {
  if (!info) return;
  TerminateName(info->firstName);
  TerminateName(info->playerName);
  TerminateName(info->thirdName);
  TerminateName(info->zeroName);
  if (info->bodyModel < 0 || info->bodyModel >= kNetBodyModels) info->bodyModel = 0;
}

void SanitizeNetPlayerState(NetMsgPlayerState* state) {
  if (!state) return;
  if (state->wantedAnim < 0 || state->wantedAnim >= kNetAnimations) state->wantedAnim = 0;
}

NetMsgPlayerInfo MakeNetPlayerInfo(std::uint32_t sender, std::int32_t bodyModel, const char* name,
                                   std::int32_t hitsScored, std::int32_t hitsTaken, bool host) {
  NetMsgPlayerInfo m;
  // Covers zeroName and the zero fields, which are not set below.
  std::memset(&m, 0, sizeof m);
  m.header = {sender, kNetMsgPlayerInfo};
  m.bodyModel = bodyModel;
  CopyName(m.firstName, kNetPlayerLabel);
  CopyName(m.playerName, name);
  CopyName(m.thirdName, kNetPlayerLabel);
  m.hitsScored = hitsScored;
  m.hitsTaken = hitsTaken;
  m.value120 = kNetInfoMagic120;
  m.hostFlag = host ? 1 : 0;
  return m;
}
