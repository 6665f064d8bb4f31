// The network session of a network-game match: hosting or joining the LAN
// session, the own player, and a client's wait for the host's match
// settings before its match starts.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/net/net_transport.h"

inline constexpr int kSessionTableSize = 100;  // entries offered to the enumeration
inline constexpr int kNamedSessions = 8;       // of them with a name buffer
inline constexpr int kNetPlayerRecords = 8;
inline constexpr std::size_t kNetNameBuffer = 256;
inline constexpr std::uint32_t kSessionMaxPlayers = 8;
inline constexpr const char* kSessionName = "Marksplat Session";

// The application's fixed session GUID: peers find only sessions of it.
extern const NetGuid kApplicationGuid;

struct NetworkSession {
  std::unique_ptr<NetTransport> transport;
  NetSessionInfo sessions[kSessionTableSize];
  char sessionNames[kNamedSessions][kNetNameBuffer] = {};
  NetSessionInfo session;  // hosted, or the first one found
  char sessionName[kNetNameBuffer] = {};
  NetPlayerInfo self;
  char selfName[kNetNameBuffer] = {};
  NetPlayerInfo players[kNetPlayerRecords];
  char playerNames[kNetPlayerRecords][kNetNameBuffer] = {};
  bool hosting = false;
};

// The network player's name from the computer's host name: cut at its first
// '.' and to 15 characters; "Unknown" when that leaves fewer than 2.
std::string NetworkPlayerName(const char* hostName);
// The same for this computer, or for MARKSPLAT_NET_NAME (UTF-8) when it is set.
std::string LocalNetworkPlayerName();

// Readies the transport (the LAN one unless given), finds sessions, hosts
// "Marksplat Session" when none is found or joins the first one, and makes
// the own player. False when readying, finding or hosting fails.
bool SetUpNetworkSession(NetworkSession& session, std::unique_ptr<NetTransport> transport = {});

// Destroys the own player, closes the session and the transport.
void CloseNetworkSession(NetworkSession& session);

// What a client learnt from the host before its match.
struct MatchSettings {
  std::int32_t level = 0;
  std::int32_t scoreLimit = 0;
  bool replied = false;  // false: no reply in time, or the wait was quit
};

inline constexpr std::uint32_t kSettingsWaitMs = 60000;
inline constexpr std::uint32_t kSettingsRequestEveryMs = 250;
inline constexpr std::uint32_t kSettingsBufferSize = 65536;
inline constexpr std::int32_t kNetworkScoreLimit = 12;

// The client's wait: pumps window messages (a quit message ends it), polls
// the transport and asks the host for the settings at most every 250 ms,
// for at most 60000 ms. A reply is a whole settings message from the
// session host's player whose header names its real sender; its level
// outside 0-4 keeps ownLevel, a score
// limit of 0 or below gives 12. Without a reply: ownLevel and 12.
MatchSettings WaitForMatchSettings(NetTransport& net, std::uint32_t selfId, std::int32_t ownLevel);
