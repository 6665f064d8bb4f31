/*
 * Runs the same two scenarios over two kinds of link, chosen by the test parameter: transports on
 * one LoopbackNetwork, and transports built with their default link. A host opens a session, the
 * others enumerate it, join it and create players, and the system messages and sends are then read
 * back in the order they should arrive. Each wait goes through Next, which keeps polling the other
 * transports too, because they share the test's one thread. The info structs point at name buffers
 * owned by the test, so those buffers must outlive the calls that use them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "game/net/loopback_link.h"
#include "game/net/net_transport.h"
#include "tests/support/net_test_env.h"

namespace {

struct Got {
  NetResult result = 0;
  std::uint32_t from = 0;
  std::vector<std::uint8_t> bytes;
  // A message too short to hold four bytes at this offset reads as 0, so a truncated message fails
  // an expectation instead of reading past the end.
  std::uint32_t Word(std::size_t at) const {
    std::uint32_t w = 0;
    if (bytes.size() >= at + 4) std::memcpy(&w, bytes.data() + at, 4);
    return w;
  }
};

Got ReceiveOnce(NetTransport& t) {
  Got g;
  g.bytes.resize(4096);
  // The size goes in as the buffer's capacity and comes back as the message length, which then
  // trims bytes. With any result but kNetOk, bytes ends up empty.
  std::uint32_t size = 4096, to = 0;
  g.result = t.Receive(&g.from, &to, kNetReceiveAll, g.bytes.data(), &size);
  g.bytes.resize(g.result == kNetOk ? size : 0);
  return g;
}

// The next message, waiting (bounded, real time) for the LAN version to deliver.
Got Next(NetTransport& t, std::vector<NetTransport*> others) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    Got g = ReceiveOnce(t);
    // Errors end the wait at once. After the deadline the last kNetErrNoMessages is returned, so
    // callers must check the result before they look at the words.
    if (g.result != kNetErrNoMessages || std::chrono::steady_clock::now() > deadline) return g;
    for (NetTransport* o : others) {
      std::uint32_t size = 0;
      std::uint32_t from = 0, to = 0;
      // Peeking leaves queued messages in place; taking them here would starve the checks that
      // read them later.
      o->Receive(&from, &to, host::kNetReceivePeek, nullptr, &size);  // services it
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

class NetTransportTest : public ::testing::TestWithParam<const char*> {
 protected:
  // Loopback transports must all get their link from the same net_, or they could not find one
  // another. Any other parameter selects the default link.
  std::unique_ptr<NetTransport> Make() {
    if (std::string(GetParam()) == "loopback") return std::make_unique<NetTransport>(net_.MakeLink());
    return std::make_unique<NetTransport>();
  }

  LoopbackNetwork net_;
  // Members initialise in order, so the test network is set up before any transport is made. The
  // returned id ties Host and EnumSessions to the same application.
  NetGuid app_ = UseTestNetwork();
};

}  // namespace

TEST_P(NetTransportTest, HostedSessionIsFoundJoinedAndRelays) {
  auto h = Make(), a = Make(), b = Make();
  for (auto* t : {h.get(), a.get(), b.get()}) ASSERT_TRUE(t->Init(nullptr));

  char hostName[256] = "Marksplat Session";
  NetSessionInfo hosted;
  hosted.name = hostName;
  hosted.application = app_;
  hosted.maxPlayers = 8;
  hosted.currentPlayers = 1;
  ASSERT_TRUE(h->Host(hosted));
  EXPECT_TRUE(h->IsHosting());
  EXPECT_TRUE(h->Join(hosted));  // changes nothing on the hosting transport
  EXPECT_TRUE(h->IsHosting());

  char names[3][256] = {};
  NetPlayerInfo own[3];
  char* ownNames[3] = {names[0], names[1], names[2]};
  std::strcpy(names[0], "HOSTPC");
  std::strcpy(names[1], "ALPHA");
  std::strcpy(names[2], "BETA");
  for (int i = 0; i < 3; ++i) own[i].name = ownNames[i];
  ASSERT_TRUE(h->CreatePlayer(own[0]));

  NetTransport* members[2] = {a.get(), b.get()};
  // The order matters: ALPHA joins and creates its player before BETA exists, so a is told about
  // BETA but b gets no message about ALPHA.
  for (int m = 0; m < 2; ++m) {
    // A table whose first entry has no name buffer: only the second is filled,
    // and a third entry beyond the given size is never touched.
    char buffer[256] = {};
    NetSessionInfo table[3];
    table[1].name = buffer;
    char untouched[256] = "keep";
    table[2].name = untouched;
    // The table has three entries but the call is told two, which is what keeps the third one
    // untouched.
    ASSERT_TRUE(members[m]->EnumSessions(table, 2, app_));
    ASSERT_EQ(GetSessionCount(), 1);
    EXPECT_STREQ(buffer, "Marksplat Session");
    EXPECT_STREQ(untouched, "keep");
    EXPECT_EQ(table[1].maxPlayers, 8u);
    // Only the first member can expect exactly one player, since by the second round ALPHA has
    // been added.
    if (m == 0) {
      EXPECT_EQ(table[1].currentPlayers, 1u);  // the host's own player
    }
    ASSERT_TRUE(members[m]->Join(table[1]));
    ASSERT_TRUE(members[m]->CreatePlayer(own[1 + m]));
  }
  EXPECT_NE(own[0].id, 0u);
  EXPECT_NE(own[1].id, 0u);
  EXPECT_NE(own[2].id, 0u);
  EXPECT_NE(own[0].id, own[1].id);
  EXPECT_NE(own[1].id, own[2].id);
  EXPECT_NE(own[0].id, own[2].id);

  // The host hears of both, the first member of the second: type 3, id at 8.
  std::vector<NetTransport*> all = {h.get(), a.get(), b.get()};
  // These announcements carry sender 0, which sets them apart from player messages such as BETA's
  // send further down, where from is the player's id.
  for (std::uint32_t id : {own[1].id, own[2].id}) {
    Got g = Next(*h, all);
    ASSERT_EQ(g.result, kNetOk);
    EXPECT_EQ(g.from, 0u);
    EXPECT_EQ(g.Word(0), 3u);
    EXPECT_EQ(g.Word(8), id);
  }
  Got g = Next(*a, all);
  ASSERT_EQ(g.result, kNetOk);
  EXPECT_EQ(g.Word(0), 3u);
  EXPECT_EQ(g.Word(8), own[2].id);

  EXPECT_EQ(a->HostPlayerId(), own[0].id);
  EXPECT_EQ(h->HostPlayerId(), own[0].id);

  // Player tables are filled up to their size, players only.
  char pn[2][256] = {};
  NetPlayerInfo players[2];
  players[0].name = pn[0];
  players[1].name = pn[1];
  // Three players exist but the table holds two, so the count is 2. The caller's own player comes
  // first.
  ASSERT_TRUE(b->EnumPlayers(players, 2, 0));
  EXPECT_EQ(GetNetPlayerCount(), 2);
  EXPECT_EQ(players[0].id, own[2].id);
  EXPECT_STREQ(pn[0], "BETA");

  // A send to all reaches both others, never the sender.
  const std::uint8_t msg[8] = {1, 0, 0, 0, 9, 0, 0, 0};
  // Destination 0 addresses everyone else. The second word of msg is the bytes 9, 0, 0, 0, read
  // back as 9 by Word(4).
  EXPECT_EQ(b->Send(own[2].id, 0, 0, msg, sizeof msg), kNetOk);
  for (NetTransport* t : {h.get(), a.get()}) {
    Got r = Next(*t, all);
    ASSERT_EQ(r.result, kNetOk);
    EXPECT_EQ(r.from, own[2].id);
    EXPECT_EQ(r.Word(4), 9u);
  }
  // Checked only after both others have received the message, so an echo to the sender would have
  // had time to show up.
  EXPECT_EQ(ReceiveOnce(*b).result, kNetErrNoMessages);

  // A buffer smaller than the message: the message stays for the next call.
  EXPECT_EQ(h->Send(own[0].id, own[1].id, kNetSendGuaranteed, msg, sizeof msg), kNetOk);
  std::uint8_t small[4];
  std::uint32_t size = sizeof small, from = 0, to = 0;
  NetResult r = kNetErrNoMessages;
  // Up to 5000 tries with a 1 ms pause. The size is reset on each try because Receive overwrites
  // it.
  for (int i = 0; i < 5000 && r == kNetErrNoMessages; ++i) {
    size = sizeof small;
    r = a->Receive(&from, &to, kNetReceiveAll, small, &size);
    if (r == kNetErrNoMessages) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(r, kNetErrBufferTooSmall);
  // On a short buffer the size comes back as the room needed, 8 bytes against the 4 offered.
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(ReceiveOnce(*a).result, kNetOk);

  EXPECT_TRUE(b->DestroyPlayer(own[2]));
  Got gone = Next(*a, all);
  ASSERT_EQ(gone.result, kNetOk);
  // A destroyed player is announced with type 5, again with the id at byte 8.
  EXPECT_EQ(gone.Word(0), 5u);
  EXPECT_EQ(gone.Word(8), own[2].id);
  EXPECT_TRUE(b->Close());
  EXPECT_TRUE(h->Close());
}

TEST_P(NetTransportTest, UnnamedSessionReadsNullAndCallsBeforeInitFail) {
  auto h = Make(), a = Make();
  NetSessionInfo hosted;
  hosted.application = app_;
  hosted.maxPlayers = 8;
  // The same call succeeds once Init has run, so the failure here comes from the missing Init
  // alone and not from the session's fields.
  EXPECT_FALSE(h->Host(hosted));  // not initialised
  EXPECT_NE(h->LastResult(), kNetOk);
  ASSERT_TRUE(h->Init(nullptr));
  ASSERT_TRUE(a->Init(nullptr));
  ASSERT_TRUE(h->Host(hosted));
  char buffer[256] = {};
  NetSessionInfo table[1];
  table[0].name = buffer;
  ASSERT_TRUE(a->EnumSessions(table, 1, app_));
  ASSERT_EQ(GetSessionCount(), 1);
  // A session hosted without a name is listed with the literal text NULL, not with an empty
  // string.
  EXPECT_STREQ(buffer, "NULL");
  // No table entry with a buffer: nothing is filled and nothing breaks.
  NetSessionInfo bare[4];
  ASSERT_TRUE(a->EnumSessions(bare, 4, app_));
  // The session is still there, but the count covers filled entries, and an entry without a name
  // buffer is not filled.
  EXPECT_EQ(GetSessionCount(), 0);
  EXPECT_TRUE(a->EnumSessions(nullptr, 0, app_));
  EXPECT_EQ(GetSessionCount(), 0);
}

// The parameter doubles as the test name's suffix, so it must stay alphanumeric.
INSTANTIATE_TEST_SUITE_P(Links, NetTransportTest, ::testing::Values("loopback", "lan"),
                         [](const auto& info) { return std::string(info.param); });
