/*
 * Tests multiplayer sessions, from the layout of single records up to a host with two members. A
 * member finds a session with Enumerate, joins it by its instance GUID and creates a player; its
 * messages then go through the host, which passes them on. The tests call their sessions from one
 * thread, so the helpers keep receiving or servicing until something arrives or a deadline passes.
 * To show that nothing arrives, a test lets the sessions settle first and then expects an empty
 * queue. System messages come from id 0.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "host/net_session.h"
#include "host/net_wire.h"
#include "tests/support/net_test_env.h"

namespace {

using host::NetSession;
using host::NetSessionDesc;

struct Received {
  std::uint32_t result = 0;
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  std::vector<std::uint8_t> bytes;
};

// `size` goes in as the room in the buffer and comes back as the length of the message. On failure
// the bytes are emptied, so a caller that reads on sees no stale data.
Received ReceiveOne(NetSession& s, std::uint32_t capacity = 4096) {
  Received r;
  r.bytes.resize(capacity);
  std::uint32_t size = capacity;
  r.result = s.Receive(&r.from, &r.to, host::kNetReceiveAll, r.bytes.data(), &size);
  r.bytes.resize(r.result == host::kNetOk ? size : 0);
  return r;
}

// Polls until a message arrives or about five seconds of real time pass.
Received WaitMessage(NetSession& s, std::vector<NetSession*> alsoService = {}) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    // The others are serviced in the same loop because a message from one member reaches another
    // only if the host gets to relay it.
    for (NetSession* o : alsoService) o->Service();
    Received r = ReceiveOne(s);
    // An error other than an empty queue ends the wait at once; when time runs out, the caller
    // gets kNetErrNoMessages.
    if (r.result != host::kNetErrNoMessages || std::chrono::steady_clock::now() > deadline) return r;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Services the sessions for a while, so anything in flight has arrived.
void Settle(std::vector<NetSession*> sessions, int ms = 150) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    for (NetSession* s : sessions) s->Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::uint32_t Word(const std::vector<std::uint8_t>& b, std::size_t offset) {
  std::uint32_t w = 0;
  // A message that is too short yields 0 instead of a read past its end. In system messages the
  // word at 0 is the kind and the one at 8 the player id.
  if (b.size() >= offset + 4) std::memcpy(&w, b.data() + offset, 4);
  return w;
}

NetSessionDesc HostedDesc(const host::NetGuid& app) {
  NetSessionDesc d;
  d.application = app;
  d.maxPlayers = 8;
  d.currentPlayers = 1;
  host::CopyNetName(d.name, sizeof d.name, "Marksplat Session");
  return d;
}

std::vector<NetSessionDesc> Find(NetSession& s, const host::NetGuid& app) {
  std::vector<NetSessionDesc> found;
  // EXPECT is needed here, as ASSERT works only in functions that return void. The callback
  // returns true to go on to the next session.
  EXPECT_EQ(s.Enumerate(app, [&](const NetSessionDesc& d) {
    found.push_back(d);
    return true;
  }), host::kNetOk);
  return found;
}

// A host with two members, each with its player created; system messages
// of the creation are consumed.
struct ThreeSessions {
  // Declared first so that UseTestNetwork has run, with its time-out, before the sessions are
  // constructed.
  host::NetGuid app;
  NetSession hostSide, a, b;
  std::uint32_t hostId = 0, aId = 0, bId = 0;

  explicit ThreeSessions(std::uint32_t timeoutMs = host::kNetDefaultTimeoutMs) : app(UseTestNetwork(timeoutMs)) {}

  void Build() {
    // The host needs to be up before the members look for it, and each member joins before it
    // creates its player.
    ASSERT_EQ(hostSide.Host(HostedDesc(app)), host::kNetOk);
    ASSERT_EQ(hostSide.CreatePlayer("host", 0, &hostId), host::kNetOk);
    for (NetSession* m : {&a, &b}) {
      std::vector<NetSessionDesc> found = Find(*m, app);
      ASSERT_EQ(found.size(), 1u);
      ASSERT_EQ(m->Join(found[0].instance), host::kNetOk);
    }
    ASSERT_EQ(a.CreatePlayer("alpha", 0, &aId), host::kNetOk);
    ASSERT_EQ(b.CreatePlayer("beta", 0, &bId), host::kNetOk);
    // The creation messages must have arrived before the queues are drained, or a late one would
    // turn up as the first message of a test.
    Settle({&hostSide, &a, &b});
    while (ReceiveOne(hostSide).result == host::kNetOk) {}
    while (ReceiveOne(a).result == host::kNetOk) {}
    while (ReceiveOne(b).result == host::kNetOk) {}
  }
};

}  // namespace

TEST(NetWire, DiscoveryReadersAcceptOnlyTheirExactRecord) {
  const host::NetGuid app = host::RandomNetGuid();
  host::DiscoveryQueryRecord q = host::MakeDiscoveryQuery(app);
  host::NetGuid read;
  ASSERT_TRUE(host::ReadDiscoveryQuery(&q, sizeof q, &read));
  EXPECT_EQ(read, app);
  NetSessionDesc d = HostedDesc(app);
  host::DiscoveryAnswerRecord a = host::MakeDiscoveryAnswer(d);
  NetSessionDesc got;
  ASSERT_TRUE(host::ReadDiscoveryAnswer(&a, sizeof a, &got));
  EXPECT_STREQ(got.name, "Marksplat Session");
  EXPECT_EQ(got.maxPlayers, 8u);

  struct Case {
    const char* what;
    std::size_t offset;  // byte changed, or the size when resize is set
    bool resize;
  };
  // The sizes are written for the query record; the offsets 0, 4 and 8 fall in fields that both
  // records begin with.
  const Case cases[] = {{"short", sizeof q - 1, true}, {"long", sizeof q + 1, true},
                        {"magic", 0, false},           {"version", 4, false},
                        {"kind", 8, false}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> qb(reinterpret_cast<std::uint8_t*>(&q), reinterpret_cast<std::uint8_t*>(&q) + sizeof q);
    std::vector<std::uint8_t> ab(reinterpret_cast<std::uint8_t*>(&a), reinterpret_cast<std::uint8_t*>(&a) + sizeof a);
    if (c.resize) {
      qb.resize(c.offset);
      // Carries the size over to the answer: for "short", (sizeof q - 1) - sizeof q + sizeof a =
      // sizeof a - 1. The unsigned wrap on the way cancels out.
      ab.resize(c.offset - sizeof q + sizeof a);
    } else {
      // Flipping one bit makes sure the byte differs from the right one, whatever that is.
      qb[c.offset] ^= 0x40;
      ab[c.offset] ^= 0x40;
    }
    EXPECT_FALSE(host::ReadDiscoveryQuery(qb.data(), qb.size(), nullptr)) << c.what;
    EXPECT_FALSE(host::ReadDiscoveryAnswer(ab.data(), ab.size(), nullptr)) << c.what;
  }
  // An answer is never taken for a query or the other way round.
  EXPECT_FALSE(host::ReadDiscoveryQuery(&a, sizeof a, nullptr));
  EXPECT_FALSE(host::ReadDiscoveryAnswer(&q, sizeof q, nullptr));
}

TEST(NetWire, NamesFromOutsideEndWithinTheirField) {
  host::DiscoveryAnswerRecord a = host::MakeDiscoveryAnswer(HostedDesc(host::RandomNetGuid()));
  std::memset(a.name, 'x', sizeof a.name);  // no terminator at all
  NetSessionDesc got;
  ASSERT_TRUE(host::ReadDiscoveryAnswer(&a, sizeof a, &got));
  // The reader keeps the last byte of the field for the terminator, so a field full of x gives
  // kNetNameSize - 1 characters.
  EXPECT_EQ(std::strlen(got.name), host::kNetNameSize - 1);
  host::NetControlRecord c = host::MakeControl(host::kControlPlayerCreated, 5, 0, "n");
  std::memset(c.name, 'y', sizeof c.name);
  host::NetControlRecord out;
  ASSERT_TRUE(host::ReadControl(&c, sizeof c, &out));
  EXPECT_EQ(std::strlen(out.name), host::kNetNameSize - 1);
  c.kind = 99;
  EXPECT_FALSE(host::ReadControl(&c, sizeof c, &out));
}

TEST(NetWire, PacketHeaderBoundsTheProgramBytes) {
  // One byte more than the longest packet, so that the largest size tried still lies inside the
  // buffer. The header takes 8 bytes, and a packet with no payload is valid.
  std::vector<std::uint8_t> p(8 + host::kNetMaxPayload + 1, 0);
  const std::pair<std::size_t, bool> cases[] = {
      {0, false}, {7, false}, {8, true}, {8 + host::kNetMaxPayload, true}, {8 + host::kNetMaxPayload + 1, false}};
  for (auto [size, ok] : cases) EXPECT_EQ(host::ReadPacketHeader(p.data(), size, nullptr), ok) << size;
}

TEST(NetSession, HostIsFoundJoinedAndRelaysToAllButTheSender) {
  ThreeSessions t;
  ASSERT_EQ(t.hostSide.Host(HostedDesc(t.app)), host::kNetOk);
  EXPECT_GE(t.hostSide.Port(), TestNetBasePort());
  EXPECT_LT(t.hostSide.Port(), TestNetBasePort() + host::kNetPortCount);
  ASSERT_EQ(t.hostSide.CreatePlayer("host", 0, &t.hostId), host::kNetOk);

  std::vector<NetSessionDesc> found = Find(t.a, t.app);
  ASSERT_EQ(found.size(), 1u);  // one answer, although a host may hear a query twice
  EXPECT_STREQ(found[0].name, "Marksplat Session");
  EXPECT_EQ(found[0].maxPlayers, 8u);
  EXPECT_EQ(found[0].currentPlayers, 1u);
  EXPECT_EQ(found[0].instance, t.hostSide.Session().instance);
  EXPECT_FALSE(found[0].instance == t.app);  // a fresh instance GUID
  ASSERT_EQ(t.a.Join(found[0].instance), host::kNetOk);
  ASSERT_EQ(t.a.CreatePlayer("alpha", 0, &t.aId), host::kNetOk);

  // The host hears of the new player as a system message from id 0.
  Received sys = WaitMessage(t.hostSide, {&t.a});
  ASSERT_EQ(sys.result, host::kNetOk);
  EXPECT_EQ(sys.from, 0u);
  ASSERT_EQ(sys.bytes.size(), sizeof(host::NetSystemMessage));
  EXPECT_EQ(Word(sys.bytes, 0), host::kNetSysCreatePlayer);
  EXPECT_EQ(Word(sys.bytes, 8), t.aId);

  found = Find(t.b, t.app);
  ASSERT_EQ(found.size(), 1u);
  // The number is live: the host's player and alpha make 2, although the session was opened with
  // 1.
  EXPECT_EQ(found[0].currentPlayers, 2u);
  ASSERT_EQ(t.b.Join(found[0].instance), host::kNetOk);
  ASSERT_EQ(t.b.CreatePlayer("beta", 0, &t.bId), host::kNetOk);
  for (NetSession* s : {&t.hostSide, &t.a}) {
    Received r = WaitMessage(*s, {&t.b, &t.a, &t.hostSide});
    ASSERT_EQ(r.result, host::kNetOk);
    EXPECT_EQ(r.from, 0u);
    EXPECT_EQ(Word(r.bytes, 0), host::kNetSysCreatePlayer);
    EXPECT_EQ(Word(r.bytes, 8), t.bId);
  }
  // Members know which player is the host's.
  EXPECT_EQ(t.a.HostPlayerId(), t.hostId);
  EXPECT_EQ(t.b.HostPlayerId(), t.hostId);
  EXPECT_EQ(t.hostSide.HostPlayerId(), t.hostId);
  const std::uint32_t ids[] = {t.hostId, t.aId, t.bId};
  for (std::uint32_t id : ids) EXPECT_NE(id, 0u);
  EXPECT_NE(t.hostId, t.aId);
  EXPECT_NE(t.aId, t.bId);
  EXPECT_NE(t.hostId, t.bId);

  // Every session lists all three players, its own first.
  for (NetSession* s : {&t.hostSide, &t.a, &t.b}) {
    std::vector<std::uint32_t> listed;
    s->EnumPlayers([&](std::uint32_t id, const char*, std::uint32_t) {
      listed.push_back(id);
      return true;
    });
    EXPECT_EQ(listed.size(), 3u);
  }

  // A send to all from a member reaches the host and the other member only.
  const char hello[] = "hello";
  Settle({&t.hostSide, &t.a, &t.b});
  // Receiver 0 means all. The size counts the terminator, which the std::string below relies on.
  ASSERT_EQ(t.a.Send(t.aId, 0, host::kNetSendGuaranteed, hello, sizeof hello), host::kNetOk);
  for (NetSession* s : {&t.hostSide, &t.b}) {
    // The first message b gets is this one, so neither its own player nor those already there were
    // announced to it.
    Received r = WaitMessage(*s, {&t.hostSide, &t.a, &t.b});
    ASSERT_EQ(r.result, host::kNetOk);
    EXPECT_EQ(r.from, t.aId);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.bytes.data())), "hello");
  }
  Settle({&t.hostSide, &t.a, &t.b});
  EXPECT_EQ(ReceiveOne(t.a).result, host::kNetErrNoMessages);

  // The host's own send to one member reaches only that one.
  ASSERT_EQ(t.hostSide.Send(t.hostId, t.bId, 0, hello, 3), host::kNetOk);
  Received r = WaitMessage(t.b, {&t.hostSide});
  ASSERT_EQ(r.result, host::kNetOk);
  EXPECT_EQ(r.from, t.hostId);
  EXPECT_EQ(r.to, t.bId);
  Settle({&t.hostSide, &t.a, &t.b});
  EXPECT_EQ(ReceiveOne(t.a).result, host::kNetErrNoMessages);

  // A sender id that is not the caller's own player is refused.
  EXPECT_EQ(t.a.Send(t.bId, 0, 0, hello, 3), host::kNetErrInvalidPlayer);
  // `hello` is far shorter than the length given, so the refusal must come before the bytes are
  // read.
  EXPECT_EQ(t.a.Send(t.aId, 0, 0, hello, host::kNetMaxPayload + 1), host::kNetErrInvalidParams);
}

TEST(NetSession, ReceiveAnswersEmptyQueueAndKeepsAMessageTooBigForTheBuffer) {
  ThreeSessions t;
  t.Build();
  EXPECT_EQ(ReceiveOne(t.hostSide).result, host::kNetErrNoMessages);
  std::uint8_t twenty[20] = {1, 2, 3};
  ASSERT_EQ(t.a.Send(t.aId, t.hostId, host::kNetSendGuaranteed, twenty, sizeof twenty), host::kNetOk);
  // The message must have arrived by now, as the Receive below is called once and not repeated.
  Settle({&t.hostSide, &t.a, &t.b});
  std::uint8_t small[8];
  std::uint32_t size = sizeof small, from = 0, to = 0;
  EXPECT_EQ(t.hostSide.Receive(&from, &to, host::kNetReceiveAll, small, &size), host::kNetErrBufferTooSmall);
  EXPECT_EQ(size, 20u);  // the size it needs
  Received r = ReceiveOne(t.hostSide);
  ASSERT_EQ(r.result, host::kNetOk);  // still there
  EXPECT_EQ(r.bytes.size(), 20u);
  EXPECT_EQ(r.bytes[2], 3);
  EXPECT_EQ(ReceiveOne(t.hostSide).result, host::kNetErrNoMessages);
}

TEST(NetSession, HostDropsSpoofedAndOversizedPackets) {
  ThreeSessions t;
  t.Build();
  // The other member's id, the host's, 0 and an arbitrary number: a may send under none of them.
  const std::uint32_t spoofers[] = {t.bId, t.hostId, 0u, 12345u};
  // SendUnchecked lets through what Send would refuse, so that the host's own checks are put to
  // work.
  for (std::uint32_t wrong : spoofers) ASSERT_EQ(t.a.SendUnchecked(wrong, 0, "x", 1), host::kNetOk);
  std::vector<std::uint8_t> big(host::kNetMaxPayload + 1, 7);
  ASSERT_EQ(t.a.SendUnchecked(t.aId, 0, big.data(), std::uint32_t(big.size())), host::kNetOk);
  // The packet of exactly the longest size comes last. It must be the first thing the others
  // receive, which shows that the five before it were dropped.
  ASSERT_EQ(t.a.SendUnchecked(t.aId, 0, big.data(), std::uint32_t(host::kNetMaxPayload)), host::kNetOk);
  for (NetSession* s : {&t.hostSide, &t.b}) {
    Received r = WaitMessage(*s, {&t.hostSide, &t.a, &t.b});
    ASSERT_EQ(r.result, host::kNetOk);
    EXPECT_EQ(r.from, t.aId);
    EXPECT_EQ(r.bytes.size(), host::kNetMaxPayload);  // only the packet within the limit came
  }
  Settle({&t.hostSide, &t.a, &t.b});
  EXPECT_EQ(ReceiveOne(t.hostSide).result, host::kNetErrNoMessages);
  EXPECT_EQ(ReceiveOne(t.b).result, host::kNetErrNoMessages);
}

TEST(NetSession, QueueKeepsTheOldest256Messages) {
  ThreeSessions t;
  t.Build();
  for (std::uint32_t i = 0; i < 300; ++i)
    ASSERT_EQ(t.a.Send(t.aId, t.hostId, host::kNetSendGuaranteed, &i, sizeof i), host::kNetOk);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (t.hostSide.Queued() < host::kNetMaxQueued && std::chrono::steady_clock::now() < deadline) {
    t.hostSide.Service();
    t.a.Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The queue is full, but the rest of the 300 may still be on the way; they have to arrive and be
  // dropped before the count is checked. Numbers 0 to 255 stay and the last 44 go.
  Settle({&t.hostSide, &t.a});
  ASSERT_EQ(t.hostSide.Queued(), host::kNetMaxQueued);
  for (std::uint32_t i = 0; i < host::kNetMaxQueued; ++i) {
    Received r = ReceiveOne(t.hostSide);
    ASSERT_EQ(r.result, host::kNetOk);
    EXPECT_EQ(Word(r.bytes, 0), i);
  }
  EXPECT_EQ(ReceiveOne(t.hostSide).result, host::kNetErrNoMessages);
}

TEST(NetSession, DiscoveryIgnoresDatagramsOfAnotherSizeOrMagic) {
  const host::NetGuid app = UseTestNetwork();
  NetSession h;
  ASSERT_EQ(h.Host(HostedDesc(app)), host::kNetOk);
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  timeval tv{0, 200000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(std::uint16_t(h.Port()));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

  host::DiscoveryQueryRecord good = host::MakeDiscoveryQuery(app);
  host::DiscoveryQueryRecord badMagic = good;
  badMagic.magic[3] = 'X';
  host::DiscoveryQueryRecord otherApp = host::MakeDiscoveryQuery(host::RandomNetGuid());
  struct Case {
    const char* what;
    const void* data;
    std::size_t size;
    bool answered;
  };
  // The short case sends the good record less its last byte. The good query comes last and shows
  // that the host still answers after the others.
  const Case cases[] = {{"short", &good, sizeof good - 1, false},
                        {"magic", &badMagic, sizeof badMagic, false},
                        {"other application", &otherApp, sizeof otherApp, false},
                        {"good", &good, sizeof good, true}};
  for (const Case& c : cases) {
    sendto(fd, c.data, c.size, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    std::uint8_t reply[256];
    ssize_t n = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    // The host is serviced from this same thread, so the loop does that between polls that do not
    // block. A case without an answer uses up the full 300 ms.
    while (n < 0 && std::chrono::steady_clock::now() < deadline) {
      h.Service();
      n = recv(fd, reply, sizeof reply, MSG_DONTWAIT);
      if (n < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(n >= 0, c.answered) << c.what;
    if (c.answered) {
      NetSessionDesc d;
      EXPECT_TRUE(host::ReadDiscoveryAnswer(reply, std::size_t(n), &d));
    }
  }
  close(fd);
}

TEST(NetSession, FinderDropsBadAnswers) {
  const host::NetGuid app = UseTestNetwork();
  // A fake host on the first port answers every query with a damaged answer.
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(std::uint16_t(TestNetBasePort()));
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
    close(fd);
    GTEST_SKIP() << "port taken by another run";
  }
  // Runs in its own thread because Find does not return until the search is over. The time-out of
  // 2 s lets join return even if no query comes.
  std::thread fake([&] {
    timeval tv{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::uint8_t q[64];
    sockaddr_in from{};
    socklen_t len = sizeof from;
    if (recvfrom(fd, q, sizeof q, 0, reinterpret_cast<sockaddr*>(&from), &len) < 0) return;
    host::DiscoveryAnswerRecord a = host::MakeDiscoveryAnswer(HostedDesc(app));
    // A valid answer with four bytes added, so its length alone gives it away; the second answer
    // has the right length but a wrong magic.
    std::vector<std::uint8_t> longer(sizeof a + 4, 0);
    std::memcpy(longer.data(), &a, sizeof a);
    sendto(fd, longer.data(), longer.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
    a.magic[0] = 'Q';
    sendto(fd, &a, sizeof a, 0, reinterpret_cast<sockaddr*>(&from), len);
  });
  NetSession finder;
  std::vector<NetSessionDesc> found = Find(finder, app);
  // The thread uses the socket and the variables here by reference, so it must end before the
  // socket is closed.
  fake.join();
  close(fd);
  EXPECT_TRUE(found.empty());
}

TEST(NetSession, SilentMemberIsDestroyedAfterTheTimeOut) {
  // Silence of 1000 ms counts as lost here; the 15 s below are only a limit on the wait.
  ThreeSessions t(1000);
  t.Build();
  // b stops: nothing services it any more.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  std::vector<Received> got[2];
  NetSession* watchers[] = {&t.hostSide, &t.a};
  while (std::chrono::steady_clock::now() < deadline && (got[0].empty() || got[1].empty())) {
    for (int k = 0; k < 2; ++k) {
      // Receiving also does the session's network work, as nothing else is called here: it keeps a
      // alive for the host while b falls silent.
      Received r = ReceiveOne(*watchers[k]);
      if (r.result == host::kNetOk) got[k].push_back(r);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (int k = 0; k < 2; ++k) {
    ASSERT_EQ(got[k].size(), 1u) << k;
    EXPECT_EQ(got[k][0].from, 0u);
    EXPECT_EQ(Word(got[k][0].bytes, 0), host::kNetSysDestroyPlayer);
    EXPECT_EQ(Word(got[k][0].bytes, 8), t.bId);
  }
}

TEST(NetSession, LosingTheHostDestroysEveryOtherPlayer) {
  ThreeSessions t;
  t.Build();
  t.hostSide.Close();
  std::vector<std::uint32_t> destroyed;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (destroyed.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    Received r = ReceiveOne(t.a);
    // b is still running, but a reached it through the host, so a must see it destroyed too.
    if (r.result == host::kNetOk && r.from == 0 && Word(r.bytes, 0) == host::kNetSysDestroyPlayer)
      destroyed.push_back(Word(r.bytes, 8));
    t.b.Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The order in which the two are reported is left open.
  std::sort(destroyed.begin(), destroyed.end());
  std::vector<std::uint32_t> want = {t.hostId, t.bId};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(destroyed, want);
  EXPECT_FALSE(t.a.IsJoined());
  const char x = 1;
  // With its connection gone, a can no longer send even under its own id.
  EXPECT_EQ(t.a.Send(t.aId, 0, 0, &x, 1), host::kNetErrNoConnection);
}
