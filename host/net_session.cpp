// The session layer over ENet: the only code of the program that sees ENet.
#include "host/net_session.h"

#include "host/net_queue.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

namespace host {
namespace {

constexpr std::size_t kMaxPeers = 64;
// Data and control travel on separate channels. ENet keeps order within one channel only, so a
// control record and a data packet can overtake each other.
constexpr std::size_t kChannels = 2;
constexpr std::uint8_t kDataChannel = 0;
constexpr std::uint8_t kControlChannel = 1;
constexpr std::uint32_t kCloseWaitMs = 200;
constexpr int kMaxEventsPerService = 4096;
// ENet refuses bigger packets itself; the relay drops anything above
// kNetMaxPayload program bytes when it reads the packet.
constexpr std::size_t kMaxEnetPacket = 65536;

int g_basePort = -1;
std::string g_targets;
bool g_targetsSet = false;
std::uint32_t g_timeoutMs = 0;

std::uint64_t RealMs() {
  return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count());
}

void PauseBriefly() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

bool EnsureEnet() {
  static const bool ok = enet_initialize() == 0;
  return ok;
}

long EnvNumber(const char* name, long lo, long hi, long fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  // The whole string must be a number within lo..hi: "80x" stops at 'x' and gives the fallback, as
  // does an empty or unset variable.
  if (*end != '\0' || n < lo || n > hi) return fallback;
  return n;
}

std::vector<std::string> SplitTargets(const std::string& list) {
  std::vector<std::string> out;
  std::string cur;
  // The added comma flushes the last entry: "a, b" gives a and b, and the empty piece between
  // comma and space is dropped.
  for (char c : list + ",") {
    if (c == ',' || c == ' ' || c == '\t') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

std::vector<std::string> BroadcastAddresses() {
  std::vector<std::string> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    for (ifaddrs* a = list; a; a = a->ifa_next) {
      if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
      // ifa_broadaddr shares its storage with the point-to-point peer address, so it holds a
      // broadcast address only when IFF_BROADCAST is set.
      if (!(a->ifa_flags & IFF_BROADCAST) || !(a->ifa_flags & IFF_UP) || !a->ifa_broadaddr) continue;
      char text[INET_ADDRSTRLEN] = {};
      const auto* sin = reinterpret_cast<const sockaddr_in*>(a->ifa_broadaddr);
      if (inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text) &&
          std::find(out.begin(), out.end(), text) == out.end())
        out.push_back(text);
    }
    freeifaddrs(list);
  }
  if (out.empty()) out.push_back("255.255.255.255");
  return out;
}

// On a host each entry is a connected peer, and created tells whether its player exists yet. On a
// member the entries are the other players, so peer stays null and created is true.
struct Member {
  ENetPeer* peer = nullptr;
  std::uint32_t id = 0;
  bool created = false;
  std::uint32_t flags = 0;
  char name[kNetNameSize] = {};
};

struct Found {
  NetGuid instance;
  NetSessionDesc desc;
  // Where the answer came from. A host answers from its ENet socket, so Join can connect to this
  // address as it is.
  ENetAddress address{};
};

}  // namespace

// State of one session in either role. host is null outside a session; hosting selects the role
// and whether members or others is in use. ENet events enter through Service and Handle, change
// the lists and end up as messages in queue, which Receive empties. The ENetPeer pointers belong
// to host and die with it.
struct NetSession::Impl {
  ENetHost* host = nullptr;
  bool hosting = false;
  bool joined = false;
  bool welcomed = false;
  ENetPeer* server = nullptr;  // a member's connection to its host
  int port = 0;
  NetSessionDesc desc{};
  // On a member this is the id from the host's welcome; on a host it is drawn afresh by each
  // CreatePlayer. It stays set after DestroyPlayer, so ownCreated decides whether the player
  // exists.
  std::uint32_t ownId = 0;
  std::uint32_t hostPlayerId = 0;  // a member: the host's player
  bool ownCreated = false;
  std::uint32_t ownFlags = 0;
  char ownName[kNetNameSize] = {};
  std::vector<Member> members;  // hosting: the connected members
  std::vector<Member> others;   // member: the other players of the session
  NetMessageQueue queue;
  // Answers of the last Enumerate. Reset leaves them, so a failed Join can be tried again without
  // a new search.
  std::vector<Found> found;

  void Service();
  void Handle(const ENetEvent& ev);
  void HandleControl(ENetPeer* peer, const NetControlRecord& c);
  void HandleData(ENetPeer* peer, const ENetPacket* packet);
  void Push(std::uint32_t from, std::uint32_t to, const void* data, std::size_t size) {
    queue.Push(from, to, data, size);
  }
  void PushSystem(std::uint32_t type, std::uint32_t id) { queue.PushSystem(type, id, ownId); }
  void SendControl(ENetPeer* peer, const NetControlRecord& c);
  void BroadcastControl(const NetControlRecord& c, const ENetPeer* except);
  std::uint32_t NewId();
  std::uint32_t CurrentPlayers() const;
  Member* MemberOf(const ENetPeer* peer);
  Member* MemberById(std::uint32_t id);
  void Reset();
};

namespace {

// The live NetSessions of the process: the constructor adds its Impl and the destructor removes
// it, so the plain pointers stay valid.
std::vector<NetSession::Impl*>& Sessions() {
  static std::vector<NetSession::Impl*> sessions;
  return sessions;
}

// Bounded waits service every session of the process, so a host and its
// members can share one process (tests, several transports).
void ServiceAll() {
  // Servicing may not add or remove sessions; copy in case it ever does.
  const std::vector<NetSession::Impl*> all = Sessions();
  for (NetSession::Impl* s : all) s->Service();
}

// Answers discovery queries on a hosting session's own port; other datagrams
// go on to ENet, which checks its own packets.
int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*) {
  // The length test comes first, so the comparison reads only received bytes. Returning 1 tells
  // ENet the datagram is dealt with; 0 lets ENet read it.
  if (host->receivedDataLength == sizeof(DiscoveryAnswerRecord) &&
      std::memcmp(host->receivedData, kDiscoveryMagic, 4) == 0)
    return 1;  // another host's answer: not for a host
  NetGuid application;
  if (!ReadDiscoveryQuery(host->receivedData, host->receivedDataLength, &application)) return 0;
  // Answers only for the session that owns this ENet host and only when the application matches; a
  // query for another application is swallowed without an answer.
  for (NetSession::Impl* s : Sessions()) {
    if (s->host != host || !s->hosting || !(s->desc.application == application)) continue;
    NetSessionDesc d = s->desc;
    // Counted now, because the stored description is not updated as players come and go.
    d.currentPlayers = s->CurrentPlayers();
    DiscoveryAnswerRecord answer = MakeDiscoveryAnswer(d);
    ENetBuffer buffer{&answer, sizeof answer};
    enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
  }
  return 1;
}

ENetPacket* MakePacket(const void* data, std::size_t size, std::uint32_t enetFlags) {
  return enet_packet_create(data, size, enetFlags);
}

// Sends one packet to several peers; frees it when nobody took it.
void SendToPeers(ENetPacket* packet, const std::vector<ENetPeer*>& peers, std::uint8_t channel) {
  if (!packet) return;
  // Each successful enet_peer_send adds a reference, and ENet frees the packet when the last one
  // is released. With no reference taken, the packet is still ours to free.
  for (ENetPeer* p : peers) enet_peer_send(p, channel, packet);
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

}  // namespace

int NetBasePort() {
  // Reads the environment only while no port is set. The upper limit keeps the whole range valid:
  // its last port, base + kNetPortCount - 1, is at most 65534.
  if (g_basePort < 0)
    g_basePort = int(EnvNumber("MARKSPLAT_NET_PORT", 1, 65535 - kNetPortCount, kNetDefaultBasePort));
  return g_basePort;
}

void SetNetBasePort(int port) {
  g_basePort = (port >= 1 && port <= 65535 - kNetPortCount) ? port : kNetDefaultBasePort;
}

std::vector<std::string> NetDiscoverTargets() {
  if (!g_targetsSet) {
    const char* v = std::getenv("MARKSPLAT_NET_DISCOVER");
    g_targets = v ? v : "";
    g_targetsSet = true;
  }
  std::vector<std::string> out = SplitTargets(g_targets);
  // An empty list falls back to the broadcast addresses plus loopback. One host may then hear the
  // query more than once, which Enumerate sorts out by instance.
  if (out.empty()) {
    out = BroadcastAddresses();
    out.push_back("127.0.0.1");
  }
  return out;
}

void SetNetDiscoverTargets(const std::string& list) {
  g_targets = list;
  g_targetsSet = true;
}

std::uint32_t NetPeerTimeoutMs() {
  if (g_timeoutMs == 0)
    g_timeoutMs = std::uint32_t(EnvNumber("MARKSPLAT_NET_TIMEOUT_MS", 100, 600000, kNetDefaultTimeoutMs));
  return g_timeoutMs;
}

void SetNetPeerTimeoutMs(std::uint32_t ms) { g_timeoutMs = ms ? ms : kNetDefaultTimeoutMs; }

// ---- the session's state machine -------------------------------------------

void NetSession::Impl::Service() {
  if (!host) return;
  ENetEvent ev;
  for (int n = 0; n < kMaxEventsPerService && host && enet_host_service(host, &ev, 0) > 0; ++n) Handle(ev);
}

// Turns one ENet event into changes of the session. Only a receive event carries a packet, and it
// is destroyed here after the handlers return, so they must copy what they keep.
void NetSession::Impl::Handle(const ENetEvent& ev) {
  switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT:
      if (!hosting) return;  // a member's own connection: the welcome follows
      // The host takes one place itself, with or without a player: with maxPlayers 4, a fourth
      // member finds 3 + 1 >= 4 and is refused. Zero sets no limit here. The refused peer is not
      // in members, and enet_peer_disconnect_now raises no event for it on this side.
      if (desc.maxPlayers != 0 && members.size() + 1 >= desc.maxPlayers) {
        enet_peer_disconnect_now(ev.peer, 0);  // session full
        return;
      }
      {
        Member m;
        m.peer = ev.peer;
        m.id = NewId();
        const std::uint32_t t = NetPeerTimeoutMs();
        // Equal minimum and maximum make t alone decide when a silent peer is given up; the 0
        // keeps ENet's default retry limit.
        enet_peer_timeout(ev.peer, 0, t, t);
        members.push_back(m);
        // The welcome goes first: the member takes its id from it and compares the player records
        // that follow with that id. All use the reliable control channel, so the order holds.
        SendControl(ev.peer, MakeControl(kControlWelcome, m.id, 0, ""));
        if (ownCreated) SendControl(ev.peer, MakeControl(kControlKnownPlayer, ownId, ownFlags, ownName));
        // The new member is already in the list but has no player yet, so it is not told about
        // itself.
        for (const Member& o : members)
          if (o.created) SendControl(ev.peer, MakeControl(kControlKnownPlayer, o.id, o.flags, o.name));
      }
      return;
    case ENET_EVENT_TYPE_RECEIVE:
      if (ev.channelID == kControlChannel) {
        NetControlRecord c;
        if (ReadControl(ev.packet->data, ev.packet->dataLength, &c)) HandleControl(ev.peer, c);
      } else if (ev.channelID == kDataChannel) {
        HandleData(ev.peer, ev.packet);
      }
      enet_packet_destroy(ev.packet);
      return;
    case ENET_EVENT_TYPE_DISCONNECT:
      if (hosting) {
        auto it = std::find_if(members.begin(), members.end(),
                               [&](const Member& m) { return m.peer == ev.peer; });
        if (it == members.end()) return;
        const Member gone = *it;
        members.erase(it);
        // A connection without a player was not announced to the others, so it leaves without a
        // notice.
        if (gone.created) {
          PushSystem(kNetSysDestroyPlayer, gone.id);
          BroadcastControl(MakeControl(kControlPlayerDestroyed, gone.id, 0, ""), nullptr);
        }
      } else if (ev.peer == server) {
        // The host is gone: so is every other player of the session.
        server = nullptr;
        // The ENet host stays open and the queue keeps its messages, so the caller can still
        // receive the destroy messages. Close has to run before the next Host or Join.
        joined = false;
        hostPlayerId = 0;
        for (const Member& o : others) PushSystem(kNetSysDestroyPlayer, o.id);
        others.clear();
      }
      return;
    default:
      return;
  }
}

void NetSession::Impl::HandleControl(ENetPeer* peer, const NetControlRecord& c) {
  // On the host a record speaks only for the connection it came in on: the id inside it is ignored
  // in favour of the one given at connect, and a repeated create or destroy does nothing.
  if (hosting) {
    Member* m = MemberOf(peer);
    if (!m) return;
    if (c.kind == kControlPlayerCreated && !m->created) {
      m->created = true;
      m->flags = c.flags & ~kNetPlayerServer;  // only the host's own player carries it
      CopyNetName(m->name, sizeof m->name, c.name);
      const Member copy = *m;
      PushSystem(kNetSysCreatePlayer, copy.id);
      BroadcastControl(MakeControl(kControlPlayerCreated, copy.id, copy.flags, copy.name), peer);
    } else if (c.kind == kControlPlayerDestroyed && m->created) {
      m->created = false;
      const std::uint32_t id = m->id;
      PushSystem(kNetSysDestroyPlayer, id);
      BroadcastControl(MakeControl(kControlPlayerDestroyed, id, 0, ""), peer);
    }
    return;
  }
  if (peer != server) return;
  switch (c.kind) {
    case kControlWelcome:
      if (!welcomed && c.id != 0) {
        ownId = c.id;
        welcomed = true;
      }
      return;
    case kControlKnownPlayer:
    case kControlPlayerCreated: {
      if (c.id == 0 || c.id == ownId || MemberById(c.id)) return;
      Member o;
      o.id = c.id;
      o.created = true;
      o.flags = c.flags;
      CopyNetName(o.name, sizeof o.name, c.name);
      others.push_back(o);
      if (c.flags & kNetPlayerServer) hostPlayerId = c.id;
      // Players already there at connect are only recorded; a message is queued just for those
      // created later.
      if (c.kind == kControlPlayerCreated) PushSystem(kNetSysCreatePlayer, c.id);
      return;
    }
    case kControlPlayerDestroyed: {
      auto it = std::find_if(others.begin(), others.end(), [&](const Member& o) { return o.id == c.id; });
      if (it == others.end()) return;
      others.erase(it);
      if (c.id == hostPlayerId) hostPlayerId = 0;
      PushSystem(kNetSysDestroyPlayer, c.id);
      return;
    }
    default:
      return;
  }
}

void NetSession::Impl::HandleData(ENetPeer* peer, const ENetPacket* packet) {
  // A member accepts packets from its server that are for it or for everyone, once it has a
  // player. A host queues for itself, relays to members, or does both when the receiver is 0.
  NetPacketHeader h;
  if (!ReadPacketHeader(packet->data, packet->dataLength, &h)) return;
  const std::uint8_t* payload = packet->data + sizeof h;
  const std::size_t size = packet->dataLength - sizeof h;
  if (!hosting) {
    if (peer != server || !ownCreated || h.from == 0 || h.from == ownId) return;
    if (h.to != 0 && h.to != ownId) return;
    Push(h.from, ownId, payload, size);
    return;
  }
  const Member* sender = MemberOf(peer);
  if (!sender || !sender->created || h.from != sender->id) return;  // spoofed or unknown sender
  // A relayed packet keeps the sender's choice of delivery; other flags of the received packet are
  // left off.
  const std::uint32_t keep = packet->flags & (ENET_PACKET_FLAG_RELIABLE | ENET_PACKET_FLAG_UNSEQUENCED);
  std::vector<ENetPeer*> targets;
  // Say members 5 and 7 and host player 9 exist. A packet from 5 to 0 is queued for 9 and relayed
  // to 7; from 5 to 7 it is only relayed; from 5 to 5 it matches no branch and is dropped.
  if (h.to == 0) {
    if (ownCreated) Push(h.from, ownId, payload, size);
    for (const Member& m : members)
      if (m.created && m.peer != peer) targets.push_back(m.peer);
  } else if (ownCreated && h.to == ownId) {
    Push(h.from, ownId, payload, size);
  } else if (const Member* m = MemberById(h.to); m && m->created && m->peer != peer) {
    targets.push_back(m->peer);
  }
  if (!targets.empty()) SendToPeers(MakePacket(packet->data, packet->dataLength, keep), targets, kDataChannel);
}

void NetSession::Impl::SendControl(ENetPeer* peer, const NetControlRecord& c) {
  SendToPeers(MakePacket(&c, sizeof c, ENET_PACKET_FLAG_RELIABLE), {peer}, kControlChannel);
  // Sends the record now; otherwise it would wait until this host is next serviced or flushed.
  enet_host_flush(host);
}

void NetSession::Impl::BroadcastControl(const NetControlRecord& c, const ENetPeer* except) {
  std::vector<ENetPeer*> targets;
  for (const Member& m : members)
    if (m.peer != except) targets.push_back(m.peer);
  if (targets.empty()) return;
  SendToPeers(MakePacket(&c, sizeof c, ENET_PACKET_FLAG_RELIABLE), targets, kControlChannel);
  enet_host_flush(host);
}

std::uint32_t NetSession::Impl::NewId() {
  static std::mt19937 gen{std::random_device{}()};
  for (;;) {
    const std::uint32_t id = gen();
    // Zero is left out because it means everyone as a receiver and the system as a sender. ownId
    // is left out even after DestroyPlayer, so a host's next player gets a different id.
    if (id != 0 && id != ownId && !MemberById(id)) return id;
  }
}

std::uint32_t NetSession::Impl::CurrentPlayers() const {
  std::uint32_t n = ownCreated ? 1 : 0;
  for (const Member& m : members) n += m.created ? 1 : 0;
  return n;
}

Member* NetSession::Impl::MemberOf(const ENetPeer* peer) {
  for (Member& m : members)
    if (m.peer == peer) return &m;
  return nullptr;
}

Member* NetSession::Impl::MemberById(std::uint32_t id) {
  for (Member& m : hosting ? members : others)
    if (m.id == id) return &m;
  return nullptr;
}

void NetSession::Impl::Reset() {
  // Destroying the host frees its peers without telling them, so server and members, which point
  // to them, are cleared as well. Messages not yet received are dropped; desc and found stay.
  if (host) enet_host_destroy(host);
  host = nullptr;
  hosting = joined = welcomed = ownCreated = false;
  server = nullptr;
  port = 0;
  ownId = 0;
  hostPlayerId = 0;
  ownFlags = 0;
  ownName[0] = '\0';
  members.clear();
  others.clear();
  queue.Clear();
}

// ---- NetSession ------------------------------------------------------------

NetSession::NetSession() : impl_(std::make_unique<Impl>()) { Sessions().push_back(impl_.get()); }

NetSession::~NetSession() {
  // Close needs the Impl alive. The list entry is removed before impl_ is freed, so ServiceAll
  // does not meet a dead pointer.
  Close();
  auto& all = Sessions();
  all.erase(std::remove(all.begin(), all.end(), impl_.get()), all.end());
}

std::uint32_t NetSession::Enumerate(const NetGuid& application,
                                    const std::function<bool(const NetSessionDesc&)>& each) {
  // Sends the query to each target on each port a host may take, then collects answers for
  // kNetFindWaitMs. The wait runs its full length unless the callback returns false, as further
  // hosts may still answer.
  if (!EnsureEnet()) return kNetErrGeneric;
  impl_->found.clear();
  ENetSocket sock = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (sock == ENET_SOCKET_NULL) return kNetErrGeneric;
  enet_socket_set_option(sock, ENET_SOCKOPT_NONBLOCK, 1);
  enet_socket_set_option(sock, ENET_SOCKOPT_BROADCAST, 1);
  ENetAddress any{};
  any.host = ENET_HOST_ANY;
  any.port = 0;
  if (enet_socket_bind(sock, &any) < 0) {
    enet_socket_destroy(sock);
    return kNetErrGeneric;
  }
  DiscoveryQueryRecord query = MakeDiscoveryQuery(application);
  const int base = NetBasePort();
  for (const std::string& target : NetDiscoverTargets()) {
    ENetAddress to{};
    if (enet_address_set_host_ip(&to, target.c_str()) != 0) continue;
    for (int k = 0; k < kNetPortCount; ++k) {
      to.port = enet_uint16(base + k);
      ENetBuffer buffer{&query, sizeof query};
      enet_socket_send(sock, &to, &buffer, 1);
    }
  }
  const std::uint64_t deadline = RealMs() + kNetFindWaitMs;
  bool more = true;
  while (more && RealMs() < deadline) {
    // A host in this same process can answer only if it is serviced during the wait.
    ServiceAll();
    bool got = false;
    for (int n = 0; n < 64 && more; ++n) {
      std::uint8_t data[512];
      ENetBuffer buffer{data, sizeof data};
      ENetAddress from{};
      const int len = enet_socket_receive(sock, &from, &buffer, 1);
      if (len <= 0) break;
      got = true;
      NetSessionDesc d;
      if (!ReadDiscoveryAnswer(data, std::size_t(len), &d) || !(d.application == application)) continue;
      if (std::any_of(impl_->found.begin(), impl_->found.end(),
                      [&](const Found& f) { return f.instance == d.instance; }))
        continue;  // the same host heard through another target
      // Stored even when the player count has reached the maximum; such a session is just not
      // passed to the callback.
      impl_->found.push_back({d.instance, d, from});
      if (d.currentPlayers < d.maxPlayers) more = each(d);
    }
    if (!got) PauseBriefly();
  }
  enet_socket_destroy(sock);
  return kNetOk;
}

std::uint32_t NetSession::Host(const NetSessionDesc& desc) {
  if (!EnsureEnet()) return kNetErrGeneric;
  if (impl_->host) return kNetErrGeneric;  // already in a session
  const int base = NetBasePort();
  // Takes the first free port of the range: a second host on the machine cannot bind base and gets
  // base + 1, which Enumerate queries as well.
  for (int k = 0; k < kNetPortCount && !impl_->host; ++k) {
    ENetAddress a{};
    a.host = ENET_HOST_ANY;
    a.port = enet_uint16(base + k);
    impl_->host = enet_host_create(&a, kMaxPeers, kChannels, 0, 0);
    if (impl_->host) impl_->port = base + k;
  }
  if (!impl_->host) return kNetErrGeneric;
  impl_->host->intercept = Intercept;
  impl_->host->maximumPacketSize = kMaxEnetPacket;
  impl_->desc = desc;
  CopyNetName(impl_->desc.name, sizeof impl_->desc.name, desc.name);
  // A fresh instance for each session, replacing any the caller gave: Enumerate uses it to drop
  // repeated answers and Join to pick the host.
  impl_->desc.instance = RandomNetGuid();
  impl_->hosting = true;
  impl_->joined = true;
  return kNetOk;
}

std::uint32_t NetSession::Join(const NetGuid& instance) {
  if (impl_->hosting) return kNetOk;
  if (impl_->host) return kNetErrGeneric;
  auto it = std::find_if(impl_->found.begin(), impl_->found.end(),
                         [&](const Found& f) { return f.instance == instance; });
  if (it == impl_->found.end()) return kNetErrNoSessions;
  const Found target = *it;
  if (!EnsureEnet()) return kNetErrGeneric;
  impl_->host = enet_host_create(nullptr, 1, kChannels, 0, 0);
  if (!impl_->host) return kNetErrGeneric;
  impl_->host->maximumPacketSize = kMaxEnetPacket;
  impl_->server = enet_host_connect(impl_->host, &target.address, kChannels, 0);
  if (!impl_->server) {
    impl_->Reset();
    return kNetErrNoConnection;
  }
  const std::uint32_t t = NetPeerTimeoutMs();
  enet_peer_timeout(impl_->server, 0, t, t);
  const std::uint64_t deadline = RealMs() + std::min(kNetJoinWaitMs, t);
  // Ends on the welcome, on a disconnect (Handle then clears server, as when the session is full)
  // or at the deadline. The test below needs both, since a disconnect can follow the welcome.
  while (!impl_->welcomed && impl_->server && RealMs() < deadline) {
    ServiceAll();
    if (!impl_->welcomed) PauseBriefly();
  }
  if (!impl_->welcomed || !impl_->server) {
    impl_->Reset();
    return kNetErrNoConnection;
  }
  impl_->joined = true;
  impl_->desc = target.desc;
  return kNetOk;
}

std::uint32_t NetSession::Close() {
  // Asks each peer to disconnect, waits up to kCloseWaitMs for the confirmations, then drops
  // everything. A member that has already lost its host has no peer to wait for and goes straight
  // to Reset.
  Impl& s = *impl_;
  if (!s.host) return kNetErrNoConnection;
  std::vector<ENetPeer*> peers;
  if (s.hosting)
    for (const Member& m : s.members) peers.push_back(m.peer);
  else if (s.server)
    peers.push_back(s.server);
  for (ENetPeer* p : peers) enet_peer_disconnect(p, 0);
  enet_host_flush(s.host);
  // Give the peers a moment to hear it; a silent peer times out instead.
  const std::uint64_t deadline = RealMs() + kCloseWaitMs;
  ENetEvent ev;
  std::size_t left = peers.size();
  while (left > 0 && RealMs() < deadline) {
    // Peers may live in this same process and must be serviced to confirm. This session is left
    // out, because its events are read below without changing its lists or queue.
    const std::vector<NetSession::Impl*> all = Sessions();
    for (NetSession::Impl* o : all)
      if (o != &s) o->Service();
    while (left > 0 && enet_host_service(s.host, &ev, 0) > 0) {
      if (ev.type == ENET_EVENT_TYPE_DISCONNECT) --left;
      if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
    }
    if (left > 0) PauseBriefly();
  }
  s.Reset();
  return kNetOk;
}

std::uint32_t NetSession::CreatePlayer(const char* name, std::uint32_t flags, std::uint32_t* id) {
  Impl& s = *impl_;
  if (!s.host || (!s.hosting && !s.server)) return kNetErrNoConnection;
  if (s.ownCreated) return kNetErrGeneric;  // one player per computer
  if (s.hosting) s.ownId = s.NewId();
  s.ownCreated = true;
  // Just the host's player carries kNetPlayerServer; members learn from it which player is the
  // host's, so a member's own claim to it is removed.
  s.ownFlags = s.hosting ? (flags | kNetPlayerServer) : (flags & ~kNetPlayerServer);
  CopyNetName(s.ownName, sizeof s.ownName, name);
  const NetControlRecord c = MakeControl(kControlPlayerCreated, s.ownId, s.ownFlags, s.ownName);
  if (s.hosting)
    s.BroadcastControl(c, nullptr);
  else
    s.SendControl(s.server, c);
  if (id) *id = s.ownId;
  return kNetOk;
}

std::uint32_t NetSession::DestroyPlayer(std::uint32_t id) {
  Impl& s = *impl_;
  // Only the own player can be destroyed. The connection stays open, so CreatePlayer may follow.
  if (!s.ownCreated || id != s.ownId) return kNetErrInvalidPlayer;
  s.ownCreated = false;
  const NetControlRecord c = MakeControl(kControlPlayerDestroyed, id, 0, "");
  if (s.hosting)
    s.BroadcastControl(c, nullptr);
  else if (s.server)
    s.SendControl(s.server, c);
  return kNetOk;
}

std::uint32_t NetSession::EnumPlayers(
    const std::function<bool(std::uint32_t, const char*, std::uint32_t)>& each) {
  Impl& s = *impl_;
  if (!s.host) return kNetErrNoConnection;
  // Takes in player records that have arrived, notably those sent after the welcome, for which
  // Join does not wait.
  s.Service();
  // The own player comes first, and false from the callback ends the walk. The callback must not
  // service this session, as that may change the list being walked.
  if (s.ownCreated && !each(s.ownId, s.ownName, s.ownFlags)) return kNetOk;
  for (const Member& m : s.hosting ? s.members : s.others)
    if (m.created && !each(m.id, m.name, m.flags)) break;
  return kNetOk;
}

std::uint32_t NetSession::Send(std::uint32_t from, std::uint32_t to, std::uint32_t flags,
                               const void* data, std::uint32_t size) {
  Impl& s = *impl_;
  if (!s.host || (!s.hosting && !s.server)) return kNetErrNoConnection;
  if (size > kNetMaxPayload || (!data && size)) return kNetErrInvalidParams;
  // The host drops packets whose sender id is not that of their connection, so a wrong one is
  // refused here already.
  if (!s.ownCreated || from != s.ownId) return kNetErrInvalidPlayer;
  if (to == s.ownId) return kNetOk;  // never delivered to the sender itself
  std::vector<ENetPeer*> targets;
  if (s.hosting) {
    if (to == 0) {
      for (const Member& m : s.members)
        if (m.created) targets.push_back(m.peer);
    } else if (const Member* m = s.MemberById(to); m && m->created) {
      targets.push_back(m->peer);
    } else {
      return kNetErrInvalidPlayer;
    }
  } else {
    // The host checks the receiver (a member may not know a new player yet).
    targets.push_back(s.server);
  }
  if (targets.empty()) return kNetOk;
  std::vector<std::uint8_t> bytes(sizeof(NetPacketHeader) + size);
  const NetPacketHeader h{from, to};
  std::memcpy(bytes.data(), &h, sizeof h);
  if (size) std::memcpy(bytes.data() + sizeof h, data, size);
  // Unsequenced packets may be lost or arrive out of order; reliable ones are repeated until
  // confirmed.
  const std::uint32_t enetFlags =
      (flags & kNetSendGuaranteed) ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED;
  SendToPeers(MakePacket(bytes.data(), bytes.size(), enetFlags), targets, kDataChannel);
  enet_host_flush(s.host);
  return kNetOk;
}

std::uint32_t NetSession::SendUnchecked(std::uint32_t from, std::uint32_t to, const void* data,
                                        std::uint32_t size) {
  // Leaves out Send's checks of the sender and of kNetMaxPayload, so such a packet gets as far as
  // the host's checks in HandleData. Works on a member only, as a host has no server.
  Impl& s = *impl_;
  if (!s.host || !s.server || size > kMaxEnetPacket - sizeof(NetPacketHeader)) return kNetErrNoConnection;
  std::vector<std::uint8_t> bytes(sizeof(NetPacketHeader) + size);
  const NetPacketHeader h{from, to};
  std::memcpy(bytes.data(), &h, sizeof h);
  if (size) std::memcpy(bytes.data() + sizeof h, data, size);
  SendToPeers(MakePacket(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE), {s.server}, kDataChannel);
  enet_host_flush(s.host);
  return kNetOk;
}

std::uint32_t NetSession::Receive(std::uint32_t* from, std::uint32_t* to, std::uint32_t flags,
                                  void* buffer, std::uint32_t* size) {
  // Services first, so a message that has just arrived can be returned by this call.
  impl_->Service();
  return impl_->queue.Take(from, to, flags, buffer, size);
}

void NetSession::Service() { impl_->Service(); }
std::uint32_t NetSession::HostPlayerId() const {
  if (impl_->hosting) return impl_->ownCreated ? impl_->ownId : 0;
  return impl_->hostPlayerId;
}
bool NetSession::IsHosting() const { return impl_->hosting; }
bool NetSession::IsJoined() const { return impl_->joined; }
int NetSession::Port() const { return impl_->hosting ? impl_->port : 0; }
std::size_t NetSession::Queued() const { return impl_->queue.Size(); }
// The player count in here is not live: a member has the one from the discovery answer, a host the
// one passed to Host.
const NetSessionDesc& NetSession::Session() const { return impl_->desc; }

}  // namespace host
