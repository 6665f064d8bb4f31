/*
 * Runs sessions between links inside one process: the network owns the list of sessions, and each
 * link holds a raw pointer to the one it is in. Host adds a session, Enumerate notes those it
 * finds, and Join accepts only a noted session that still exists. Once a link has created its
 * player, Send pushes straight into the other members' queues, and Receive takes from the link's
 * own queue. The session list has no lock, so the links of one network belong on one thread.
 */
#include "game/net/loopback_link.h"

#include "host/net_queue.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

class LoopbackLink;

struct Session {
  host::NetSessionDesc desc;
  LoopbackLink* host = nullptr;
  std::vector<LoopbackLink*> members;  // the host first
};

}  // namespace

struct LoopbackNetwork::Impl {
  // Held by pointer so that a session keeps its address when the vector grows; links store that
  // address in session_ and found_.
  std::vector<std::unique_ptr<Session>> sessions;
  std::uint32_t idState = 0x1234567u;

  std::uint32_t NewId();
  void Remove(Session* s);
};

namespace {

class LoopbackLink final : public NetLink {
 public:
  explicit LoopbackLink(LoopbackNetwork::Impl* net) : net_(net) {}
  // Leaves the session first, or the other members would go on pushing messages into a dead link.
  ~LoopbackLink() override { Close(); }

  NetResult Enumerate(const host::NetGuid& application,
                      const std::function<bool(const host::NetSessionDesc&)>& each) override {
    // Each search starts a new list. A session is noted before its player count is tested, so a
    // full one (4 created players, maxPlayers 4) is noted but not reported. A false from `each`
    // leaves the later sessions unnoted.
    found_.clear();
    for (const auto& s : net_->sessions) {
      if (!(s->desc.application == application)) continue;
      found_.push_back(s.get());
      // A copy, so the live player count can be filled in without changing the stored description.
      host::NetSessionDesc d = s->desc;
      d.currentPlayers = Players(*s);
      if (d.currentPlayers < d.maxPlayers && !each(d)) break;
    }
    return host::kNetOk;
  }

  NetResult Host(const host::NetSessionDesc& desc) override {
    if (session_) return host::kNetErrGeneric;
    auto s = std::make_unique<Session>();
    s->desc = desc;
    host::CopyNetName(s->desc.name, sizeof s->desc.name, desc.name);
    s->desc.instance = host::RandomNetGuid();
    s->host = this;
    s->members.push_back(this);
    session_ = s.get();
    net_->sessions.push_back(std::move(s));
    return host::kNetOk;
  }

  NetResult Join(const host::NetGuid& instance) override {
    // Joining one's own session succeeds and changes nothing; a link that is a guest somewhere
    // must Close first.
    if (session_ && session_->host == this) return host::kNetOk;
    if (session_) return host::kNetErrGeneric;
    for (Session* s : found_) {
      // A noted session may have been removed since the search, so its address is compared with
      // the live ones before anything in it is read.
      const bool alive = std::any_of(net_->sessions.begin(), net_->sessions.end(),
                                     [&](const auto& p) { return p.get() == s; });
      if (!alive || !(s->desc.instance == instance)) continue;
      // The limit counts member links, with or without a player; a maxPlayers of 0 sets no limit
      // here.
      if (s->desc.maxPlayers != 0 && s->members.size() >= s->desc.maxPlayers) return host::kNetErrNoConnection;
      s->members.push_back(this);
      session_ = s;
      return host::kNetOk;
    }
    return host::kNetErrNoSessions;
  }

  NetResult Close() override {
    if (!session_) return host::kNetErrNoConnection;
    Session* s = session_;
    // Done while session_ is still set, so the other members get the destroy message. It also
    // clears created_, which keeps the loop below from reporting this player a second time.
    if (created_) DestroyPlayer(id_);
    if (s->host == this) {
      // The host is gone: every member loses every other player.
      for (LoopbackLink* m : s->members) {
        if (m == this) continue;
        for (LoopbackLink* o : s->members)
          if (o != m && o->created_) m->PushSystem(host::kNetSysDestroyPlayer, o->id_);
        // The member's queue is left alone, so it can still receive these messages after its
        // session is gone.
        m->session_ = nullptr;
      }
      net_->Remove(s);
    } else {
      s->members.erase(std::remove(s->members.begin(), s->members.end(), this), s->members.end());
    }
    session_ = nullptr;
    queue_.Clear();
    return host::kNetOk;
  }

  NetResult CreatePlayer(const char* name, std::uint32_t flags, std::uint32_t* id) override {
    if (!session_) return host::kNetErrNoConnection;
    if (created_) return host::kNetErrGeneric;
    id_ = net_->NewId();
    created_ = true;
    // The server flag follows who hosts the session, whatever the caller passed.
    flags_ = session_->host == this ? (flags | host::kNetPlayerServer) : (flags & ~host::kNetPlayerServer);
    host::CopyNetName(name_, sizeof name_, name);
    for (LoopbackLink* m : session_->members)
      if (m != this) m->PushSystem(host::kNetSysCreatePlayer, id_);
    if (id) *id = id_;
    return host::kNetOk;
  }

  NetResult DestroyPlayer(std::uint32_t id) override {
    if (!created_ || id != id_) return host::kNetErrInvalidPlayer;
    created_ = false;
    if (session_)
      for (LoopbackLink* m : session_->members)
        if (m != this) m->PushSystem(host::kNetSysDestroyPlayer, id);
    return host::kNetOk;
  }

  NetResult EnumPlayers(
      const std::function<bool(std::uint32_t, const char*, std::uint32_t)>& each) override {
    if (!session_) return host::kNetErrNoConnection;
    if (created_ && !each(id_, name_, flags_)) return host::kNetOk;
    for (LoopbackLink* m : session_->members)
      if (m != this && m->created_ && !each(m->id_, m->name_, m->flags_)) break;
    return host::kNetOk;
  }

  NetResult Send(std::uint32_t from, std::uint32_t to, std::uint32_t, const void* data,
                 std::uint32_t size) override {
    if (!session_) return host::kNetErrNoConnection;
    if (size > host::kNetMaxPayload || (!data && size)) return host::kNetErrInvalidParams;
    if (!created_ || from != id_) return host::kNetErrInvalidPlayer;
    if (to == id_) return host::kNetOk;
    // A send to all succeeds even when nobody is there to hear it; a send to one id must find that
    // player.
    bool any = to == 0;
    for (LoopbackLink* m : session_->members) {
      if (m == this || !m->created_ || (to != 0 && m->id_ != to)) continue;
      // The receiver sees its own id as the addressee, even for a message sent to all.
      m->Push(from, m->id_, data, size);
      any = true;
    }
    return any ? host::kNetOk : host::kNetErrInvalidPlayer;
  }

  NetResult Receive(std::uint32_t* from, std::uint32_t* to, std::uint32_t flags, void* buffer,
                    std::uint32_t* size) override {
    return queue_.Take(from, to, flags, buffer, size);
  }

  bool IsHosting() const override { return session_ && session_->host == this; }
  std::uint32_t HostPlayerId() const override {
    return session_ && session_->host->created_ ? session_->host->id_ : 0;
  }

 private:
  static std::uint32_t Players(const Session& s) {
    std::uint32_t n = 0;
    for (const LoopbackLink* m : s.members) n += m->created_ ? 1 : 0;
    return n;
  }
  void Push(std::uint32_t from, std::uint32_t to, const void* data, std::size_t size) {
    queue_.Push(from, to, data, size);
  }
  // The last argument is the receiving link's player id, 0 until it has first created a player.
  void PushSystem(std::uint32_t type, std::uint32_t id) { queue_.PushSystem(type, id, id_); }

  LoopbackNetwork::Impl* net_;
  Session* session_ = nullptr;
  std::vector<Session*> found_;
  host::NetMessageQueue queue_;
  std::uint32_t id_ = 0;
  bool created_ = false;
  std::uint32_t flags_ = 0;
  char name_[host::kNetNameSize] = {};
};

}  // namespace

// A full-period generator: no id repeats before 2^32 draws.
std::uint32_t LoopbackNetwork::Impl::NewId() {
  // Unsigned arithmetic wraps at 2^32. Zero is skipped because it stands for the system as a
  // sender and for everyone as a receiver.
  do idState = idState * 1664525u + 1013904223u;
  while (idState == 0);
  return idState;
}

void LoopbackNetwork::Impl::Remove(Session* s) {
  sessions.erase(std::remove_if(sessions.begin(), sessions.end(),
                                [&](const auto& p) { return p.get() == s; }),
                 sessions.end());
}

LoopbackNetwork::LoopbackNetwork() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete: the unique_ptr could not delete it from the header.
LoopbackNetwork::~LoopbackNetwork() = default;

std::unique_ptr<NetLink> LoopbackNetwork::MakeLink() { return std::make_unique<LoopbackLink>(impl_.get()); }
