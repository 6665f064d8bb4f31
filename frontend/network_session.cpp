/*
 * Sets up and tears down the LAN session around a match, and lets a client fetch the match
 * settings first. SetUpNetworkSession finds sessions, fills in a record to host or takes over the
 * first one found, then joins and makes the own player the same way in both cases. The records in
 * NetworkSession hold pointers into its own character arrays, so the object has to stay at one
 * address while they are in use. WaitForMatchSettings works on a bare transport and the own
 * player's id, and needs no NetworkSession.
 */
#include "frontend/network_session.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/timer.h"
#include "host/clock.h"
#include "host/text1251.h"
#include "game/net/net_messages.h"
#include "menulib/menu_pump.h"
#include "platform/main_window.h"

namespace {

constexpr std::size_t kComputerNameSize = 16;  // 15 characters and the NUL
constexpr std::size_t kShortestName = 2;
constexpr std::int32_t kLevels = 5;

void CopyName(char* buffer, const char* name) {
  // strncpy writes no NUL when the source fills the count, so the last byte is set by hand; a name
  // of 255 characters or more keeps its first 255.
  std::strncpy(buffer, name, kNetNameBuffer - 1);
  buffer[kNetNameBuffer - 1] = '\0';
}

}  // namespace

const NetGuid kApplicationGuid = {{0x6D, 0x61, 0x72, 0x6B, 0x73, 0x70, 0x6C, 0x61, 0x74, 0x2D,
                                   0x4C, 0x41, 0x4E, 0x2D, 0x31, 0x30}};

std::string NetworkPlayerName(const char* hostName) {
  std::string name = hostName != nullptr ? hostName : "";
  // Without a dot find gives npos and the whole name stays. "studio-pc-number-seven.lan" first
  // loses ".lan", then is cut to "studio-pc-numbe"; ".lan" alone becomes empty and ends as
  // "Unknown".
  name = name.substr(0, name.find('.'));
  if (name.size() > kComputerNameSize - 1) name.resize(kComputerNameSize - 1);
  return name.size() < kShortestName ? "Unknown" : name;
}

// Text from the variable is turned into one-byte characters before the cut, so the limit of 15
// counts letters and not UTF-8 bytes. It goes through the same rules as a host name, including the
// cut at the first dot.
std::string LocalNetworkPlayerName() {
  // A name set for the player (UTF-8) stands in for the computer's: several
  // copies on one computer each keep their own.
  if (const char* name = std::getenv("MARKSPLAT_NET_NAME"); name != nullptr && *name != '\0')
    return NetworkPlayerName(host::Utf8To1251(name).c_str());
  // The zeroed array and the size one short keep a NUL at the end even if a long name is cut off
  // without one. A failed call leaves an empty name, hence "Unknown".
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return NetworkPlayerName(host);
}

bool SetUpNetworkSession(NetworkSession& s, std::unique_ptr<NetTransport> transport) {
  void* window = GetMainWindow();
  // The name pointers are set before the enumeration is handed the records. Only the first 8 of
  // the 100 session entries get a buffer, which is why the name is tested for null further down.
  for (int i = 0; i < kNamedSessions; ++i) s.sessions[i].name = s.sessionNames[i];
  for (int i = 0; i < kNetPlayerRecords; ++i) s.players[i].name = s.playerNames[i];

  s.transport = transport ? std::move(transport) : std::make_unique<NetTransport>();
  if (!s.transport->Init(window)) return false;
  if (!s.transport->EnumSessions(s.sessions, kSessionTableSize, kApplicationGuid)) return false;

  s.session = NetSessionInfo{};
  s.session.name = s.sessionName;
  s.hosting = GetSessionCount() == 0;
  if (s.hosting) {
    CopyName(s.sessionName, kSessionName);
    s.session.instance = kApplicationGuid;
    s.session.application = kApplicationGuid;
    s.session.flags = 0;
    s.session.maxPlayers = kSessionMaxPlayers;
    s.session.currentPlayers = 1;
    if (!s.transport->Host(s.session)) return false;
  } else {
    // The copied record still points at the table's name buffer, so the text is copied over and
    // the pointer moved to the session's own buffer.
    s.session = s.sessions[0];
    CopyName(s.sessionName, s.sessions[0].name != nullptr ? s.sessions[0].name : "");
    s.session.name = s.sessionName;
  }
  s.transport->Join(s.session);

  s.self = NetPlayerInfo{};
  s.self.name = s.selfName;
  CopyName(s.selfName, LocalNetworkPlayerName().c_str());
  s.transport->CreatePlayer(s.self);
  s.transport->EnumPlayers(s.players, kNetPlayerRecords, 0);
  return true;
}

void CloseNetworkSession(NetworkSession& s) {
  // The transport is reset at the end, so a second call, or one before any set-up, does nothing.
  if (!s.transport) return;
  s.transport->DestroyPlayer(s.self);
  s.transport->Close();
  s.transport.reset();
}

MatchSettings WaitForMatchSettings(NetTransport& net, std::uint32_t selfId, std::int32_t ownLevel) {
  MatchSettings settings;
  // The fallback values go in first, so each early return below hands back usable settings with
  // replied still false.
  settings.level = ownLevel;
  settings.scoreLimit = kNetworkScoreLimit;
  std::vector<unsigned char> buffer(kSettingsBufferSize);
  const std::uint32_t start = TimerMs();
  bool asked = false;
  std::uint32_t lastAsk = 0;
  for (;;) {
    if (!PumpMenuMessages()) return settings;
    const std::uint32_t now = TimerMs();
    // Unsigned subtraction stays right when the timer wraps: from 0xFFFFFF00 to 0x00000100 it
    // gives 512 ms.
    if (now - start >= kSettingsWaitMs) return settings;

    // Receive takes the buffer's capacity in size and leaves the message's length there, so it is
    // set again on each pass.
    std::uint32_t from = 0, to = 0, size = kSettingsBufferSize;
    const NetResult result = net.Receive(&from, &to, kNetReceiveAll, buffer.data(), &size);
    NetMsgSettingsReply reply{};
    // Only the host answers; a link that cannot name the host's player yet
    // leaves the header's own sender check.
    const std::uint32_t host = net.HostPlayerId();
    if (result == kNetOk && from != 0 && (host == 0 || from == host) && size >= sizeof reply) {
      std::memcpy(&reply, buffer.data(), sizeof reply);
      if (reply.header.type == kNetMsgSettingsReply && reply.header.sender == from) {
        // Out-of-range values are dropped one by one: level 7 with score limit 20 keeps ownLevel,
        // takes 20 and still counts as a reply.
        if (reply.level >= 0 && reply.level < kLevels) settings.level = reply.level;
        if (reply.scoreLimit > 0) settings.scoreLimit = reply.scoreLimit;
        settings.replied = true;
        return settings;
      }
    }
    if (result == kNetOk) continue;  // another message: look for more at once
    // The asked flag lets the first request go out at once; after that lastAsk spaces them. The
    // request is repeated because either it or its answer may get lost.
    if (!asked || now - lastAsk >= kSettingsRequestEveryMs) {
      const NetMsgSettingsRequest request{selfId, kNetMsgSettingsRequest};
      net.Send(selfId, 0, 0, &request, sizeof request);
      asked = true;
      lastAsk = now;
    }
    if (result == kNetErrNoMessages) host::SleepMs(1);
  }
}
