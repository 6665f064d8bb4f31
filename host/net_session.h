// Sessions between computers over ENet, offering what the program's network
// transport calls: find, host and join sessions, players with nonzero 32-bit
// ids, system messages from id 0, sends to one or all, a polled receive.
//
// The host relays: its members connect to it and send everything to it; it
// checks each packet's sender id against the member it came from and
// forwards to one member or to all but the sender. ENet carries the
// connections, the time-out of silent peers and the checks of its own
// packets. Everything runs on the calling thread: every call services ENet
// without blocking, and the bounded waits (finding, joining) service every
// session of the process, so several instances can live in one process.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/net_wire.h"

namespace host {

// Results, with the values the program's callers know.
inline constexpr std::uint32_t kNetOk = 0;
inline constexpr std::uint32_t kNetErrGeneric = 0x80004005u;
inline constexpr std::uint32_t kNetErrInvalidParams = 0x80070057u;
inline constexpr std::uint32_t kNetErrBufferTooSmall = 0x8877001Eu;  // message kept, size set
inline constexpr std::uint32_t kNetErrNoConnection = 0x88770096u;
inline constexpr std::uint32_t kNetErrInvalidPlayer = 0x887700A0u;
inline constexpr std::uint32_t kNetErrNoMessages = 0x887700BEu;
inline constexpr std::uint32_t kNetErrNoSessions = 0x887700D2u;

// Send flag: reliable delivery (without it a send is unreliable and unsequenced).
inline constexpr std::uint32_t kNetSendGuaranteed = 1;
// Receive flags: any message; only to *to; only from *from; leave it queued.
inline constexpr std::uint32_t kNetReceiveAll = 1;
inline constexpr std::uint32_t kNetReceiveToPlayer = 2;
inline constexpr std::uint32_t kNetReceiveFromPlayer = 4;
inline constexpr std::uint32_t kNetReceivePeek = 8;

// Player flag: the hosting computer's player (set by the host itself).
inline constexpr std::uint32_t kNetPlayerServer = 1;

inline constexpr int kNetDefaultBasePort = 28760;
inline constexpr int kNetPortCount = 8;                  // a host binds base .. base + 7
inline constexpr std::size_t kNetMaxQueued = 256;        // newer messages are dropped
inline constexpr std::uint32_t kNetDefaultTimeoutMs = 20000;
inline constexpr std::uint32_t kNetFindWaitMs = 1000;    // answers are collected this long
inline constexpr std::uint32_t kNetJoinWaitMs = 10000;  // a host may be loading its level

// Settings. The base port starts from MARKSPLAT_NET_PORT when set; the
// discovery targets from MARKSPLAT_NET_DISCOVER (addresses separated by
// commas or spaces), else the local networks' broadcast addresses and
// 127.0.0.1; the peer time-out from MARKSPLAT_NET_TIMEOUT_MS, else 20 s.
int NetBasePort();
void SetNetBasePort(int port);
std::vector<std::string> NetDiscoverTargets();
void SetNetDiscoverTargets(const std::string& list);  // empty: back to the default
std::uint32_t NetPeerTimeoutMs();
void SetNetPeerTimeoutMs(std::uint32_t ms);

class NetSession {
 public:
  NetSession();
  ~NetSession();  // closes the session
  NetSession(const NetSession&) = delete;
  NetSession& operator=(const NetSession&) = delete;

  // Sends a query to every discovery target on the eight ports and calls
  // `each` for every distinct open session of `application` that answers
  // within kNetFindWaitMs; `each` returning false stops early.
  std::uint32_t Enumerate(const NetGuid& application,
                          const std::function<bool(const NetSessionDesc&)>& each);
  // Hosts a session (name, application, flags, maximum players from desc)
  // on the first free port of base .. base + 7 with a fresh instance GUID.
  std::uint32_t Host(const NetSessionDesc& desc);
  // Joins a session found by the last Enumerate; waits (bounded) for the host.
  std::uint32_t Join(const NetGuid& instance);
  // Leaves or ends the session, telling the peers; the session can be used again.
  std::uint32_t Close();

  // The local player of this computer (one per session): its id comes back.
  std::uint32_t CreatePlayer(const char* name, std::uint32_t flags, std::uint32_t* id);
  std::uint32_t DestroyPlayer(std::uint32_t id);
  // Every player of the session known here (own first); `each` false stops.
  std::uint32_t EnumPlayers(
      const std::function<bool(std::uint32_t id, const char* name, std::uint32_t flags)>& each);

  // Sends size bytes (at most kNetMaxPayload) from the local player `from`
  // to player `to`, or to every other player when `to` is 0.
  std::uint32_t Send(std::uint32_t from, std::uint32_t to, std::uint32_t flags, const void* data,
                     std::uint32_t size);
  // One waiting message into buffer (capacity *size): kNetOk with *size, *from
  // and *to set; kNetErrNoMessages; kNetErrBufferTooSmall with the needed *size.
  std::uint32_t Receive(std::uint32_t* from, std::uint32_t* to, std::uint32_t flags, void* buffer,
                        std::uint32_t* size);

  // The id of the hosting computer's player, 0 while it is not known.
  std::uint32_t HostPlayerId() const;

  // Services ENet without waiting (Receive does it too).
  void Service();
  bool IsHosting() const;
  bool IsJoined() const;
  int Port() const;                    // the bound port while hosting, else 0
  std::size_t Queued() const;          // messages waiting for Receive
  const NetSessionDesc& Session() const;

  // Sends a data packet with an unchecked sender id (for tests of the
  // relay's checks); the program never calls it.
  std::uint32_t SendUnchecked(std::uint32_t from, std::uint32_t to, const void* data,
                              std::uint32_t size);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
