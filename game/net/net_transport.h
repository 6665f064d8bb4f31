// The program's network transport: sessions, players and raw messages over
// a NetLink (the LAN version unless a link is given). Every call but Send
// and Receive keeps its result in LastResult and answers true only for
// kNetOk. All calls are made from the main thread; messages are polled.
#pragma once
#include <cstdint>
#include <memory>

#include "game/net/net_link.h"
#include "host/net_session.h"

using NetGuid = host::NetGuid;

using host::kNetErrBufferTooSmall;
using host::kNetErrGeneric;
using host::kNetErrInvalidParams;
using host::kNetErrNoMessages;
using host::kNetOk;
using host::kNetReceiveAll;
using host::kNetSendGuaranteed;
inline constexpr NetResult kNetErrNotInitialised = 0x8877000Au;

// Name buffers handed to the tables below hold at least this many bytes;
// names are copied cut to fit, NUL-terminated.
inline constexpr std::size_t kNetNameBufferMin = host::kNetNameSize;

// One entry of a caller's session table.
struct NetSessionInfo {
  char* name = nullptr;  // caller-owned buffer; entries without one are not filled
  NetGuid instance;
  NetGuid application;
  std::uint32_t flags = 0;
  std::uint32_t maxPlayers = 0;
  std::uint32_t currentPlayers = 0;
};

// One entry of a caller's player table, also the local player's own record.
struct NetPlayerInfo {
  std::uint32_t id = 0;   // written by CreatePlayer
  std::uint32_t reserved = 0;
  char* name = nullptr;   // caller-owned buffer
  std::uint32_t flags = 0;
  void* event = nullptr;  // not used
};

class NetTransport {
 public:
  NetTransport();                                    // the LAN version, made by Init
  explicit NetTransport(std::unique_ptr<NetLink> link);  // e.g. a loopback link
  ~NetTransport();                                   // leaves an open session
  NetTransport(const NetTransport&) = delete;
  NetTransport& operator=(const NetTransport&) = delete;

  // Readies the transport; the window is not used.
  bool Init(void* window);
  // Fills entries of table[0 .. tableSize) that have a name buffer, in
  // order, with the sessions of the application found ("NULL" for a session
  // without a name); GetSessionCount tells how many.
  bool EnumSessions(NetSessionInfo* table, int tableSize, const NetGuid& application);
  // Hosts a session with the record's name, application, flags and maximum.
  bool Host(const NetSessionInfo& info);
  // Joins the session of the record's instance; on the hosting transport
  // nothing changes.
  bool Join(const NetSessionInfo& info);
  bool Close();
  // Fills entries with a name buffer with the session's players (own first);
  // GetNetPlayerCount tells how many.
  bool EnumPlayers(NetPlayerInfo* table, int tableSize, std::uint32_t flags);
  // Creates the local player named info.name; its id goes into info.id.
  bool CreatePlayer(NetPlayerInfo& info);
  bool DestroyPlayer(const NetPlayerInfo& info);
  // size bytes from player `from` to `to` (0 = all others); kNetSendGuaranteed
  // makes it reliable.
  NetResult Send(std::uint32_t from, std::uint32_t to, std::uint32_t flags, const void* data,
                 std::uint32_t size);
  // One message: kNetOk, kNetErrNoMessages, or kNetErrBufferTooSmall with
  // the needed *size (the message stays queued). Sender 0: a system message.
  NetResult Receive(std::uint32_t* from, std::uint32_t* to, std::uint32_t flags, void* buffer,
                    std::uint32_t* size);

  NetResult LastResult() const { return lastResult_; }
  bool IsHosting() const { return link_ && link_->IsHosting(); }
  // The id of the session host's player (the computer that hosts), 0 while unknown.
  std::uint32_t HostPlayerId() const { return link_ ? link_->HostPlayerId() : 0; }

 private:
  bool Keep(NetResult r) {
    lastResult_ = r;
    return r == kNetOk;
  }

  NetResult lastResult_ = kNetOk;
  std::unique_ptr<NetLink> link_;
  bool ready_ = false;
};

// Entries filled by the last EnumSessions and EnumPlayers (process-wide).
int GetSessionCount();
int GetNetPlayerCount();
