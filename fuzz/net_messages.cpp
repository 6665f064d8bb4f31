// Peer messages from arbitrary bytes: the first four bytes name the
// transport's sender, the rest is the message. What the reader accepts is
// whole, from its sender, finite, and in range once sanitized.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "game/net/net_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  std::uint32_t sender;
  std::memcpy(&sender, data, 4);
  const uint8_t* msg = data + 4;
  const size_t len = size - 4;
  const std::uint32_t type = ReadNetMessage(msg, len, sender);
  if (type == 0) return 0;
  if (len < NetMessageSize(type) || NetMessageSize(type) == 0) std::abort();
  NetMsgHeader h;
  std::memcpy(&h, msg, sizeof h);
  if (h.sender != sender || sender == 0) std::abort();
  if (type == kNetMsgPlayerState) {
    NetMsgPlayerState s;
    std::memcpy(&s, msg, sizeof s);
    if (!NetPlayerStateFinite(s)) std::abort();
    SanitizeNetPlayerState(&s);
    if (s.wantedAnim < 0 || s.wantedAnim >= kNetAnimations) std::abort();
  } else if (type == kNetMsgPlayerInfo) {
    NetMsgPlayerInfo info;
    std::memcpy(&info, msg, sizeof info);
    SanitizeNetPlayerInfo(&info);
    if (info.bodyModel < 0 || info.bodyModel >= kNetBodyModels) std::abort();
    for (const char* name : {info.firstName, info.playerName, info.thirdName, info.zeroName})
      if (!std::memchr(name, 0, kNetMsgNameSize)) std::abort();
  }
  return 0;
}
