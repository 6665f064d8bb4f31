/*
 * Runs PlayMatch from a menu state against a recording device and judges the result by the state
 * machine, the count of texture releases and the match line written to the trace file. The fixture
 * gives each test a scratch game directory and its own trace path, then puts the process-wide
 * settings back. One test covers several local game types, one hosts over a loopback network, and
 * one uses a link that refuses to host. Tests that expect a match post the quit message before
 * PlayMatch, since nothing else here would end it.
 */
#include "frontend/match_launch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "frontend/run_trace.h"
#include "frontend/state_machine.h"
#include "game/log.h"
#include "game/match/match_params.h"
#include "game/net/loopback_link.h"
#include "game/net/net_transport.h"
#include "game/records/record_tables.h"
#include "game/records/settings.h"
#include "host/messages.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "tests/e2e/program_run.h"
#include "tests/support/recording_device.h"
#include "tests/support/scratch_dir.h"

namespace {

// A match of each kind launched from its menu state on the recording device,
// in a directory holding the data set; the quit message waiting before it
// ends the match in its first pump.
class Launch : public ::testing::Test {
 protected:
  // The working directory, environment variable and message queue belong to the whole process, so
  // they are set before each test and undone in TearDown. The resources and context receive plain
  // pointers to fixture members, which must outlive every PlayMatch call.
  void SetUp() override {
    game_ = e2e::FreshGameDirectory(std::filesystem::path(dir_.Path()));
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(game_);
    host::ClearMessages();
    setenv("MARKSPLAT_TRACE", (std::filesystem::path(dir_.Path()) / "trace.txt").c_str(), 1);
    CloseTrace();
    keyboard_ = std::make_unique<Keyboard>();
    mouse_ = std::make_unique<Mouse>();
    resources_.device = &device_;
    resources_.keyboard = keyboard_.get();
    context_.resources = &resources_;
    context_.mouse = mouse_.get();
    context_.log = &log_;
  }
  // Leaves the scratch directory before the fixture's members, and with them that directory, are
  // destroyed. Game type and arena go back to 0 so that no choice leaks into the next test.
  void TearDown() override {
    std::filesystem::current_path(previous_);
    CloseTrace();
    unsetenv("MARKSPLAT_TRACE");
    host::ClearMessages();
    SetGameType(0);
    SetSelectedArena(0);
  }
  // A trace file that does not exist reads as empty text, which MatchLine then reports as no
  // match.
  std::string Trace() {
    std::ifstream in(std::filesystem::path(dir_.Path()) / "trace.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The match line of the trace without its time.
  std::string MatchLine() {
    const std::string trace = Trace();
    const std::size_t at = trace.find(" match ");
    if (at == std::string::npos) return {};
    // For "12 match 4 3" and a newline, the space is at 2 and the newline at 12, so 9 characters
    // from index 3 give "match 4 3". Without a newline the count is huge and substr stops at the
    // end of the text.
    return trace.substr(at + 1, trace.find('\n', at) - at - 1);
  }

  // Declared first because the log's initialiser asks it for a path; it is also destroyed last,
  // after the log.
  ScratchDir dir_;
  std::filesystem::path game_, previous_;
  Log log_{(std::filesystem::path(dir_.Path()) / "marksplat.log").c_str()};
  RecordingDevice device_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<Mouse> mouse_;
  MenuResources resources_;
  LaunchContext context_;
  ScreenSet screens_;
};

// Each prefix ends in a space so that its last number must match whole, not just its first digits.
// The arcade prefix stops after two numbers and leaves the third unchecked.
TEST_F(Launch, AMatchReturnsToItsMenuStateWithItsParametersTraced) {
  const struct {
    int gameType, arena;
    ScreenState from;
    std::string prefix;  // of the match line
  } cases[] = {
      {GameTypeFreeForAll, 2, StateMatchSetup, "match 4 3 4 "},
      {GameTypeCaptureTheFlag, 3, StateMatchSetup, "match 1 0 0 "},
      {GameTypeArcade, 0, StateGameType, "match 0 3 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gameType);
    // MatchLine returns the first match line it finds, so each case depends on a trace that does
    // not still begin with the previous one's.
    CloseTrace();
    SetGameType(c.gameType);
    SetSelectedArena(c.arena);
    ScreenStateMachine machine(resources_, screens_, {});
    machine.current = StatePlayMatch;
    machine.lastMenu = c.from;
    // The device is shared by all cases and its counter keeps growing, so only the difference
    // belongs to this match.
    const int releaseAllsBefore = device_.textures.releaseAlls;
    host::PostQuit(0);
    ASSERT_TRUE(PlayMatch(machine, context_));
    EXPECT_EQ(machine.current, c.from);
    const std::string line = MatchLine();
    EXPECT_EQ(line.rfind(c.prefix, 0), 0u) << line;
    // The expected limits come from the same parameter function rather than fixed numbers, so the
    // test follows the tables.
    const MatchParams p = MatchParamsFor(c.gameType, c.arena, 0, 0, GetPlayerProfiles(), GetWeaponTable());
    char tail[32];
    std::snprintf(tail, sizeof tail, " %d %d", int(p.timeLimit), int(p.scoreLimit));
    // Checks that the line ends in the tail. The size test comes first because on a shorter line
    // the subtraction would wrap, and could equal the npos that rfind returns for no match.
    EXPECT_TRUE(line.size() > std::strlen(tail) && line.rfind(tail) == line.size() - std::strlen(tail))
        << line;
    // Textures dropped before the match and again after it.
    EXPECT_EQ(device_.textures.releaseAlls - releaseAllsBefore, 2);
  }
}

TEST_F(Launch, TheNetworkGameHostsWhenAloneAndPlaysToTwelve) {
  LoopbackNetwork lan;
  // The factory captures the network by reference, so the network has to live until PlayMatch
  // returns.
  context_.makeTransport = [&lan] { return std::make_unique<NetTransport>(lan.MakeLink()); };
  SetGameType(GameTypeNetwork);
  ScreenStateMachine machine(resources_, screens_, {});
  machine.current = StatePlayMatch;
  machine.lastMenu = StateGameType;
  host::PostQuit(0);
  ASSERT_TRUE(PlayMatch(machine, context_));
  EXPECT_EQ(machine.current, StateGameType);
  const std::string line = MatchLine();
  EXPECT_EQ(line.rfind("match 5 3 ", 0), 0u) << line;
  // The suffix is 10 characters long, hence the 10. A line too short for the subtraction already
  // fails the prefix check above.
  EXPECT_EQ(line.rfind(" 120 20 12"), line.size() - 10) << line;
}

// A LAN that refuses to host.
class RefusingLink final : public NetLink {
 public:
  // Succeeds without calling back, so the LAN looks empty rather than broken and the refusal is
  // left to Host.
  NetResult Enumerate(const host::NetGuid&, const std::function<bool(const host::NetSessionDesc&)>&) override {
    return kNetOk;
  }
  NetResult Host(const host::NetSessionDesc&) override { return kNetErrGeneric; }
  NetResult Join(const host::NetGuid&) override { return kNetErrGeneric; }
  NetResult Close() override { return kNetOk; }
  NetResult CreatePlayer(const char*, std::uint32_t, std::uint32_t*) override { return kNetErrGeneric; }
  NetResult DestroyPlayer(std::uint32_t) override { return kNetOk; }
  NetResult EnumPlayers(const std::function<bool(std::uint32_t, const char*, std::uint32_t)>&) override {
    return kNetOk;
  }
  NetResult Send(std::uint32_t, std::uint32_t, std::uint32_t, const void*, std::uint32_t) override {
    return kNetErrGeneric;
  }
  // Answers as an idle link with nothing waiting, not as a failed one.
  NetResult Receive(std::uint32_t*, std::uint32_t*, std::uint32_t, void*, std::uint32_t*) override {
    return kNetErrNoMessages;
  }
  bool IsHosting() const override { return false; }
};

// No quit message is posted, because the launch has to give up by itself when the link refuses.
// The empty match line shows that it stopped before a match was traced.
TEST_F(Launch, AFailedNetworkSetUpEndsTheLaunchWithoutAMatch) {
  context_.makeTransport = [] { return std::make_unique<NetTransport>(std::make_unique<RefusingLink>()); };
  SetGameType(GameTypeNetwork);
  ScreenStateMachine machine(resources_, screens_, {});
  machine.current = StatePlayMatch;
  machine.lastMenu = StateGameType;
  EXPECT_FALSE(PlayMatch(machine, context_));
  EXPECT_EQ(MatchLine(), "");
}

}  // namespace
