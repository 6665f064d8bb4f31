/*
 * Turns the link's callbacks and codes into filled tables and true-or-false answers. Init must
 * come first: until it has set ready_, the session, player and message calls are refused with
 * kNetErrNotInitialised. The two enumerations count what they fill in process-wide counters, so
 * the counts must be read before another transport enumerates.
 */
#include "game/net/net_transport.h"

namespace {
int g_sessionCount = 0;
int g_playerCount = 0;

// The next entry from `index` on that has a name buffer, or tableSize.
template <typename Entry>
int NextWithName(Entry* table, int tableSize, int index) {
  while (table && index < tableSize && !table[index].name) ++index;
  // A null table counts as full, so the callers return before they touch it.
  return table ? index : tableSize;
}
}  // namespace

int GetSessionCount() { return g_sessionCount; }
int GetNetPlayerCount() { return g_playerCount; }

NetTransport::NetTransport() = default;
NetTransport::NetTransport(std::unique_ptr<NetLink> link) : link_(std::move(link)) {}

NetTransport::~NetTransport() {
  // Runs even if Init was never called, since a link can come from the constructor.
  if (link_) link_->Close();
}

bool NetTransport::Init(void*) {
  // A link given to the constructor is kept, and a second Init keeps the one already made.
  if (!link_) link_ = MakeEnetLink();
  ready_ = link_ != nullptr;
  return Keep(ready_ ? kNetOk : kNetErrGeneric);
}

bool NetTransport::EnumSessions(NetSessionInfo* table, int tableSize, const NetGuid& application) {
  // Reset before the checks, so a refused call leaves 0 and not the previous count.
  g_sessionCount = 0;
  if (!ready_) return Keep(kNetErrNotInitialised);
  int next = NextWithName(table, tableSize, 0);
  // With no entry to fill, the link is not asked to search at all, and the call still succeeds.
  if (next >= tableSize) return Keep(kNetOk);
  return Keep(link_->Enumerate(application, [&](const host::NetSessionDesc& d) {
    NetSessionInfo& e = table[next];
    host::CopyNetName(e.name, kNetNameBufferMin, d.name[0] ? d.name : "NULL");
    e.instance = d.instance;
    e.application = d.application;
    e.flags = d.flags;
    e.maxPlayers = d.maxPlayers;
    e.currentPlayers = d.currentPlayers;
    ++g_sessionCount;
    // Filled entries need not be adjacent: in a table of 4 with buffers at 1 and 3, the first
    // session goes to 1 and the second to 3; then next is 4 and the search stops with a count of
    // 2.
    next = NextWithName(table, tableSize, next + 1);
    return next < tableSize;
  }));
}

bool NetTransport::Host(const NetSessionInfo& info) {
  if (!ready_) return Keep(kNetErrNotInitialised);
  host::NetSessionDesc d;
  host::CopyNetName(d.name, sizeof d.name, info.name);
  d.application = info.application;
  d.flags = info.flags;
  d.maxPlayers = info.maxPlayers;
  d.currentPlayers = info.currentPlayers;
  return Keep(link_->Host(d));
}

bool NetTransport::Join(const NetSessionInfo& info) {
  if (!ready_) return Keep(kNetErrNotInitialised);
  return Keep(link_->Join(info.instance));
}

bool NetTransport::Close() {
  if (!ready_) return Keep(kNetErrNotInitialised);
  // ready_ stays set, so the same transport can host or join again.
  return Keep(link_->Close());
}

bool NetTransport::EnumPlayers(NetPlayerInfo* table, int tableSize, std::uint32_t) {
  g_playerCount = 0;
  if (!ready_) return Keep(kNetErrNotInitialised);
  int next = NextWithName(table, tableSize, 0);
  if (next >= tableSize) return Keep(kNetOk);
  return Keep(link_->EnumPlayers([&](std::uint32_t id, const char* name, std::uint32_t flags) {
    NetPlayerInfo& e = table[next];
    e.id = id;
    host::CopyNetName(e.name, kNetNameBufferMin, name);
    e.flags = flags;
    ++g_playerCount;
    next = NextWithName(table, tableSize, next + 1);
    return next < tableSize;
  }));
}

bool NetTransport::CreatePlayer(NetPlayerInfo& info) {
  if (!ready_) return Keep(kNetErrNotInitialised);
  // The link writes the id straight into the caller's record, which DestroyPlayer later reads.
  return Keep(link_->CreatePlayer(info.name ? info.name : "", info.flags, &info.id));
}

bool NetTransport::DestroyPlayer(const NetPlayerInfo& info) {
  if (!ready_) return Keep(kNetErrNotInitialised);
  return Keep(link_->DestroyPlayer(info.id));
}

NetResult NetTransport::Send(std::uint32_t from, std::uint32_t to, std::uint32_t flags,
                             const void* data, std::uint32_t size) {
  if (!ready_) return kNetErrNotInitialised;
  return link_->Send(from, to, flags, data, size);
}

NetResult NetTransport::Receive(std::uint32_t* from, std::uint32_t* to, std::uint32_t flags,
                                void* buffer, std::uint32_t* size) {
  if (!ready_) return kNetErrNotInitialised;
  return link_->Receive(from, to, flags, buffer, size);
}
