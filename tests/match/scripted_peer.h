// A computer of a loopback session driven by a test: it sends raw peer
// messages and reads what reaches it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/net/loopback_link.h"
#include "game/net/net_messages.h"
#include "game/net/net_transport.h"

namespace matchtest {

struct Message {
  std::uint32_t from = 0;
  std::vector<std::uint8_t> bytes;
  std::uint32_t Type() const { return Word(4); }
  std::uint32_t Word(std::size_t at) const {
    std::uint32_t w = 0;
    if (bytes.size() >= at + 4) std::memcpy(&w, bytes.data() + at, 4);
    return w;
  }
  float Float(std::size_t at) const {
    float f = 0;
    if (bytes.size() >= at + 4) std::memcpy(&f, bytes.data() + at, 4);
    return f;
  }
};

// One player of the session; messages go out under its own id.
struct ScriptedPeer {
  explicit ScriptedPeer(LoopbackNetwork& lan) : transport(lan.MakeLink()) { transport.Init(nullptr); }
  // Joins the session of the loopback network, then creates its player.
  void JoinAndCreate(const char* who) {
    char found[256];
    NetSessionInfo table[1];
    table[0].name = found;
    ASSERT_TRUE(transport.EnumSessions(table, 1, NetGuid{}));
    ASSERT_TRUE(transport.Join(table[0]));
    Create(who);
  }
  void Create(const char* who) {
    std::strcpy(name, who);
    own.name = name;
    ASSERT_TRUE(transport.CreatePlayer(own));
  }
  template <typename T>
  void Send(const T& m, std::uint32_t to = 0) { transport.Send(own.id, to, 0, &m, sizeof m); }
  void SendBytes(const void* data, std::uint32_t size) { transport.Send(own.id, 0, 0, data, size); }
  void SendHeader(std::uint32_t type, std::uint32_t sender = 0) {
    const NetMsgHeader h{sender ? sender : own.id, type};
    Send(h);
  }
  void SendInfo(const char* player, int hitsScored = 0, int hitsTaken = 0, bool host = false) {
    Send(MakeNetPlayerInfo(own.id, 1, player, hitsScored, hitsTaken, host));
  }
  void SendState(const Vec3& at) {
    NetMsgPlayerState s;
    std::memset(&s, 0, sizeof s);
    s.header = {own.id, kNetMsgPlayerState};
    s.position = at;
    s.bodyRotation.SetIdentity();
    s.meshRotation.SetIdentity();
    s.wantedAnim = 3;
    s.magazine = 7;
    Send(s);
  }
  // Everything waiting, system messages and states left out.
  std::vector<Message> Drain() {
    std::vector<Message> out;
    for (;;) {
      Message m;
      m.bytes.resize(4096);
      std::uint32_t size = 4096, to = 0;
      if (transport.Receive(&m.from, &to, kNetReceiveAll, m.bytes.data(), &size) != kNetOk) break;
      m.bytes.resize(size);
      if (m.from != 0 && m.Type() != kNetMsgPlayerState) out.push_back(m);
    }
    return out;
  }

  NetTransport transport;
  char name[256] = {};
  NetPlayerInfo own;
};

// Hosts "Marksplat Session" on this computer's transport (hostHere) or on
// the peer's, joins the other one to it and creates both players, the
// host's first. The peer is named "ALPHA" as a member, "SERVER" as host.
inline void OpenLoopbackSession(bool hostHere, NetTransport& here, NetPlayerInfo& self, ScriptedPeer& peer) {
  char sessionName[256] = "Marksplat Session";
  NetSessionInfo session;
  session.name = sessionName;
  session.maxPlayers = 8;
  ASSERT_TRUE(here.Init(nullptr));
  ASSERT_TRUE((hostHere ? here : peer.transport).Host(session));
  if (hostHere) {
    ASSERT_TRUE(here.CreatePlayer(self));
    peer.JoinAndCreate("ALPHA");
    return;
  }
  peer.Create("SERVER");
  char found[256];
  NetSessionInfo table[1];
  table[0].name = found;
  ASSERT_TRUE(here.EnumSessions(table, 1, NetGuid{}));
  ASSERT_TRUE(here.Join(table[0]));
  ASSERT_TRUE(here.CreatePlayer(self));
}

}  // namespace matchtest
