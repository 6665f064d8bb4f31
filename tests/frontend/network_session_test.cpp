/*
 * Tests how a computer gets into a network match: picking a player name, hosting or joining a
 * session, and waiting for the host's match settings. The wait runs on a manual clock over
 * ScriptedLink, which releases messages at set times and records what is sent. SettingsWait owns
 * the queues and the link only borrows them, because the link passes to a NetTransport that is
 * gone once Wait returns. The set-up tests join two sessions over a loopback network and then try
 * a link that fails to host.
 */
#include "frontend/network_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "engine/timer.h"
#include "game/net/loopback_link.h"
#include "game/net/net_messages.h"
#include "host/clock.h"
#include "host/messages.h"
#include "host/text1251.h"

namespace {

// The cut at the dot comes before the length check, so "x.lan" leaves one character, and fewer
// than two give "Unknown".
TEST(NetworkPlayerName, IsTheHostNameCutAtItsFirstDotAndTo15Characters) {
  const struct {
    const char* host;
    const char* name;
  } cases[] = {
      {"gamebox.lan", "gamebox"}, {"ab", "ab"},           {"a", "Unknown"},
      {"", "Unknown"},            {".lan", "Unknown"},    {"x.lan", "Unknown"},
      {nullptr, "Unknown"},       {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmno"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NetworkPlayerName(c.host), c.name) << (c.host ? c.host : "null");
  EXPECT_GE(LocalNetworkPlayerName().size(), 2u);
}

TEST(NetworkPlayerName, ASetNameStandsInForTheComputersUnderTheSameRules) {
  // Read before the variable is set, so that the last check has the computer's own name to compare
  // with.
  const std::string computer = LocalNetworkPlayerName();
  setenv("MARKSPLAT_NET_NAME", "ALPHA", 1);
  EXPECT_EQ(LocalNetworkPlayerName(), "ALPHA");
  // The limit applies to the text in code page 1251, one byte per letter, so 15 characters survive
  // and not 15 bytes of the text as set.
  setenv("MARKSPLAT_NET_NAME", "Игрок-на-этом-компьютере", 1);  // 1251 bytes, cut to 15
  EXPECT_EQ(LocalNetworkPlayerName(), W1251("Игрок-на-этом-к"));
  setenv("MARKSPLAT_NET_NAME", "b", 1);
  EXPECT_EQ(LocalNetworkPlayerName(), "Unknown");
  setenv("MARKSPLAT_NET_NAME", "", 1);  // empty: the computer's name
  EXPECT_EQ(LocalNetworkPlayerName(), computer);
  // The environment belongs to the whole process, and a setting left behind would reach later
  // tests.
  unsetenv("MARKSPLAT_NET_NAME");
}

// A session link whose messages arrive at set times of the manual clock and
// that keeps what is sent.
class ScriptedLink final : public NetLink {
 public:
  struct Incoming {
    std::uint32_t atMs, from;
    std::vector<unsigned char> bytes;
  };
  struct Sent {
    std::uint32_t atMs, from, to, flags;
    std::vector<unsigned char> bytes;
  };

  // The three containers are borrowed and have to outlive the link.
  ScriptedLink(std::deque<Incoming>* incoming, std::vector<Sent>* sent, std::vector<std::uint32_t>* offered)
      : incoming_(incoming), sent_(sent), offered_(offered) {}

  NetResult Enumerate(const host::NetGuid&, const std::function<bool(const host::NetSessionDesc&)>&) override {
    return kNetOk;
  }
  NetResult Host(const host::NetSessionDesc&) override { return hostResult; }
  NetResult Join(const host::NetGuid&) override { return kNetOk; }
  NetResult Close() override { return kNetOk; }
  // The local player gets id 7, the same id that Receive names as the recipient and that Wait
  // passes to the code under test.
  NetResult CreatePlayer(const char*, std::uint32_t, std::uint32_t* id) override {
    *id = 7;
    return kNetOk;
  }
  NetResult DestroyPlayer(std::uint32_t) override { return kNetOk; }
  NetResult EnumPlayers(const std::function<bool(std::uint32_t, const char*, std::uint32_t)>&) override {
    return kNetOk;
  }
  NetResult Send(std::uint32_t from, std::uint32_t to, std::uint32_t flags, const void* data,
                 std::uint32_t size) override {
    const auto* p = static_cast<const unsigned char*>(data);
    // Stamps the send with the manual clock, so that tests can measure the gaps, and copies the
    // bytes, which belong to the caller.
    sent_->push_back({TimerMs(), from, to, flags, {p, p + size}});
    return kNetOk;
  }
  NetResult Receive(std::uint32_t* from, std::uint32_t* to, std::uint32_t, void* buffer,
                    std::uint32_t* size) override {
    // size goes both in and out, and a delivered message shrinks it. Recording it on each poll
    // shows whether the caller restores the full buffer size.
    offered_->push_back(*size);
    // Only the front message is looked at, so the queue has to be in order of time: a later
    // message holds back those behind it.
    if (incoming_->empty() || incoming_->front().atMs > TimerMs()) return kNetErrNoMessages;
    const Incoming& in = incoming_->front();
    // The message stays queued and size reports what it needs, so a caller could try again with a
    // larger buffer.
    if (in.bytes.size() > *size) {
      *size = std::uint32_t(in.bytes.size());
      return kNetErrBufferTooSmall;
    }
    *from = in.from;
    *to = 7;
    std::memcpy(buffer, in.bytes.data(), in.bytes.size());
    *size = std::uint32_t(in.bytes.size());
    incoming_->pop_front();
    return kNetOk;
  }
  bool IsHosting() const override { return false; }
  // The settings are accepted from this id alone; the cases below use 43 for a peer that is not
  // the host.
  std::uint32_t HostPlayerId() const override { return 42; }

  // Has to be set before the link is moved into a transport, as the test has no access to it
  // afterwards.
  NetResult hostResult = kNetOk;

 private:
  std::deque<Incoming>* incoming_;
  std::vector<Sent>* sent_;
  std::vector<std::uint32_t>* offered_;
};

// Builds a settings reply as raw bytes. The sender here goes into the message header, apart from
// the sender the link reports, so a case can make the two disagree. A size under the default 24
// cuts the reply short.
std::vector<unsigned char> Reply(std::uint32_t sender, std::int32_t level, std::int32_t limit,
                                 std::uint32_t type = kNetMsgSettingsReply, std::size_t size = 24) {
  NetMsgSettingsReply reply{{sender, type}, level, limit, 3, 0};
  std::vector<unsigned char> bytes(sizeof reply);
  std::memcpy(bytes.data(), &reply, sizeof reply);
  bytes.resize(size);
  return bytes;
}

class SettingsWait : public ::testing::Test {
 protected:
  void SetUp() override {
    host::InstallManualClock(100000);
    // The queue outlives a test, and a quit left in it would end the next wait at once.
    host::ClearMessages();
  }
  void TearDown() override {
    host::ClearMessages();
    host::RemoveManualClock();
  }
  // Runs one whole wait over the queued messages. Their times are relative and are shifted in
  // place to clock values after Init, so that set-up time does not count. Because of that shift, a
  // queue has to be filled afresh for each call.
  MatchSettings Wait(std::int32_t ownLevel = 2) {
    NetTransport net(std::make_unique<ScriptedLink>(&incoming_, &sent_, &offered_));
    EXPECT_TRUE(net.Init(nullptr));
    start_ = TimerMs();
    for (Incoming& in : incoming_) in.atMs += start_;
    const MatchSettings settings = WaitForMatchSettings(net, 7, ownLevel);
    elapsed_ = TimerMs() - start_;
    return settings;
  }
  using Incoming = ScriptedLink::Incoming;
  std::deque<Incoming> incoming_;
  std::vector<ScriptedLink::Sent> sent_;
  std::vector<std::uint32_t> offered_;
  std::uint32_t start_ = 0, elapsed_ = 0;
};

TEST_F(SettingsWait, TakesTheHostsLevelAndLimitAndAsksEvery250Ms) {
  incoming_.push_back({1000, 42, Reply(42, 3, 7)});
  const MatchSettings s = Wait();
  EXPECT_TRUE(s.replied);
  EXPECT_EQ(s.level, 3);
  EXPECT_EQ(s.scoreLimit, 7);
  EXPECT_GE(elapsed_, 1000u);
  EXPECT_LT(elapsed_, 1100u);
  // With the reply due at 1000 ms, requests at about 0, 250, 500 and 750 ms make four, and one
  // more may go out just before the reply is read.
  ASSERT_GE(sent_.size(), 4u);
  EXPECT_LE(sent_.size(), 5u);
  for (std::size_t i = 0; i < sent_.size(); ++i) {
    EXPECT_EQ(sent_[i].from, 7u);
    EXPECT_EQ(sent_[i].to, 0u);
    // The request is a bare header of sender 7 and type 0x2048, each four bytes with the low byte
    // first.
    EXPECT_EQ(sent_[i].bytes, (std::vector<unsigned char>{7, 0, 0, 0, 0x48, 0x20, 0, 0}));
    if (i > 0) {
      EXPECT_GE(sent_[i].atMs - sent_[i - 1].atMs, 250u);
    }
  }
  for (std::uint32_t size : offered_) ASSERT_EQ(size, 65536u) << "the whole buffer every time";
}

TEST_F(SettingsWait, IgnoresWhatIsNotAWholeReplyOfItsSenderAndBoundsTheReply) {
  struct Case {
    const char* name;
    std::vector<Incoming> incoming;
    bool replied;
    std::int32_t level, limit;
  };
  // Without a valid reply, the result is the player's own level, 2, and a limit of 12. A valid
  // reply with a bad field still counts as a reply, and just that field falls back: level 5
  // becomes 2 and limit 0 becomes 12.
  const Case cases[] = {
      {"short reply", {{10, 42, Reply(42, 3, 7, kNetMsgSettingsReply, 20)}}, false, 2, 12},
      {"another sender in its header", {{10, 42, Reply(43, 3, 7)}}, false, 2, 12},
      {"a peer that is not the host", {{10, 43, Reply(43, 3, 7)}}, false, 2, 12},
      {"a system message", {{10, 0, Reply(0, 3, 7)}}, false, 2, 12},
      {"another type", {{10, 42, Reply(42, 3, 7, kNetMsgPlayerInfo)}}, false, 2, 12},
      {"level outside the arenas, no limit", {{10, 42, Reply(42, 5, 0)}}, true, 2, 12},
      {"negative level and limit", {{10, 42, Reply(42, -1, -4)}}, true, 2, 12},
      {"a reply behind ignored messages",
       {{10, 42, Reply(42, 3, 7, kNetMsgSettingsReply, 12)}, {20, 0, Reply(0, 1, 1)},
        {30, 42, Reply(42, 0, 9)}},
       true, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    incoming_.assign(c.incoming.begin(), c.incoming.end());
    sent_.clear();
    const MatchSettings s = Wait();
    EXPECT_EQ(s.replied, c.replied);
    EXPECT_EQ(s.level, c.level);
    EXPECT_EQ(s.scoreLimit, c.limit);
    if (!c.replied) {
      EXPECT_GE(elapsed_, 60000u);
      EXPECT_LT(elapsed_, 60100u);
      // One request per 250 ms over 60 seconds, with one at the very start, makes at most 241.
      EXPECT_LE(sent_.size(), 60000u / 250u + 1u);
    }
  }
}

TEST_F(SettingsWait, AQuitMessageEndsTheWaitAtOnce) {
  host::PostQuit(0);
  const MatchSettings s = Wait(4);
  EXPECT_FALSE(s.replied);
  EXPECT_EQ(s.level, 4);
  EXPECT_EQ(s.scoreLimit, 12);
  EXPECT_LT(elapsed_, 10u);
}

TEST(NetworkSetUp, TheFirstComputerHostsAndTheNextJoinsIt) {
  // Declared before the sessions, so that it outlives the links they hold.
  LoopbackNetwork lan;
  NetworkSession first, second;
  ASSERT_TRUE(SetUpNetworkSession(first, std::make_unique<NetTransport>(lan.MakeLink())));
  EXPECT_TRUE(first.hosting);
  EXPECT_STREQ(first.session.name, "Marksplat Session");
  EXPECT_EQ(first.session.maxPlayers, 8u);
  EXPECT_NE(first.self.id, 0u);
  EXPECT_EQ(first.self.name, std::string(first.selfName));
  EXPECT_EQ(std::string(first.selfName), LocalNetworkPlayerName());

  ASSERT_TRUE(SetUpNetworkSession(second, std::make_unique<NetTransport>(lan.MakeLink())));
  EXPECT_FALSE(second.hosting);
  EXPECT_STREQ(second.session.name, "Marksplat Session");
  EXPECT_NE(second.self.id, 0u);
  EXPECT_NE(second.self.id, first.self.id);
  EXPECT_EQ(GetNetPlayerCount(), 2);
  // Only the first eight entries of the session table take names.
  EXPECT_NE(second.sessions[7].name, nullptr);
  EXPECT_EQ(second.sessions[8].name, nullptr);
  CloseNetworkSession(second);
  CloseNetworkSession(first);
  EXPECT_EQ(first.transport, nullptr);
}

TEST(NetworkSetUp, AFailedHostIsAFailedSetUp) {
  std::deque<ScriptedLink::Incoming> incoming;
  std::vector<ScriptedLink::Sent> sent;
  std::vector<std::uint32_t> offered;
  auto link = std::make_unique<ScriptedLink>(&incoming, &sent, &offered);
  // This link lists no sessions, so set-up turns to hosting and meets the failure there.
  link->hostResult = kNetErrGeneric;
  NetworkSession session;
  EXPECT_FALSE(SetUpNetworkSession(session, std::make_unique<NetTransport>(std::move(link))));
}

}  // namespace
