// The program through its menu screens and matches, driven by input
// scripts: the screens it shows, the frames it draws, the matches it plays.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "frontend/screen_kinds.h"
#include "game/records/builtin_catalogues.h"
#include "game/records/default_records.h"
#include "game/records/record_file.h"
#include "game/records/record_layouts.h"
#include "host/text1251.h"
#include "tests/e2e/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool Built(std::initializer_list<ScreenSlot> slots) {
  for (ScreenSlot slot : slots)
    if (kScreenKinds[slot].make == nullptr) return false;
  return true;
}

// The first trace entry of that state after entry `from`, or -1.
int Find(const std::vector<e2e::TraceEntry>& trace, const std::string& what, int from = 0) {
  for (int i = from; i < int(trace.size()); ++i)
    if (trace[std::size_t(i)].what == what) return i;
  return -1;
}

class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_.Path();
    game_ = e2e::FreshGameDirectory(root_);
    fs::create_directories(root_ / "bin");
    program_ = root_ / "bin" / "marksplat";
    fs::copy_file(MARKSPLAT_PROGRAM, program_);
    fs::copy_file(MARKSPLAT_RENDERER, root_ / "bin" / "renderer-gl.so");
  }
  e2e::Outcome Run(const std::string& script, std::chrono::seconds limit = 120s) {
    std::ofstream(root_ / "input.txt") << script;
    return e2e::Run(game_,
                    {{"MARKSPLAT_INPUT_SCRIPT", (root_ / "input.txt").string()},
                     {"MARKSPLAT_TRACE", (root_ / "trace.txt").string()}},
                    limit, program_);
  }
  std::vector<e2e::TraceEntry> Trace() { return e2e::ReadTrace(root_ / "trace.txt"); }
  // The frames a run grabbed stay, named after the test, when
  // MARKSPLAT_FRAME_DIR names a folder: to look at them.
  void TearDown() override {
    const char* keep = std::getenv("MARKSPLAT_FRAME_DIR");
    std::error_code ec;
    if (keep == nullptr || *keep == 0 || !fs::is_directory(game_, ec)) return;
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (const auto& entry : fs::directory_iterator(game_, ec))
      if (entry.path().extension() == ".ppm")
        fs::copy_file(entry.path(), fs::path(keep) / (test + "-" + entry.path().filename().string()),
                      fs::copy_options::overwrite_existing, ec);
  }

  ScratchDir scratch_;
  fs::path root_, game_, program_;
};

TEST_F(Menus, WithoutInputTheLogosFollowTheProductBoxAndEveryScreenIsDrawn) {
  if (!Built({SlotPublish, SlotPublisherLogo, SlotDeveloperLogo, SlotMainMenu}))
    GTEST_SKIP() << "the first screens are not all built yet";
  // The quit in the main menu ends it; the machine's own pump meets it again.
  const e2e::Outcome run = Run(
      "after 1000\n4000 grab box.ppm\n"
      "after 1001\n3000 grab publisher.ppm\n5000 grab publisher2.ppm\n"
      "after 1002\n3000 grab developer.ppm\n5000 grab developer2.ppm\n"
      "after 2000\n3000 grab menu.ppm\n3500 quit\n");
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const auto trace = Trace();
  EXPECT_EQ(e2e::TraceStates(trace), (std::vector<int>{1000, 1001, 1002, 2000, e2e::kTraceShutdown}));
  if (trace.size() >= 4) {
    const double box = (trace[1].ms - trace[0].ms) / 1000.0;
    const double publisher = (trace[2].ms - trace[1].ms) / 1000.0;
    const double developer = (trace[3].ms - trace[2].ms) / 1000.0;
    // Each span also holds its screen's set-up, which loads its models:
    // a busy machine makes it longer, never shorter.
    EXPECT_GE(box, 8.5);
    EXPECT_LE(box, 11.0);
    EXPECT_GE(publisher, 6.5);
    EXPECT_LE(publisher, 9.0);
    EXPECT_GE(developer, 7.0);
    EXPECT_LE(developer, 9.5);
  }
  for (const char* frame : {"box.ppm", "menu.ppm"})
    EXPECT_EQ(e2e::CheckFrame(game_ / frame), "") << frame;
  // A logo screen loads its scene before its first frame; on a busy machine
  // the earlier grab may still find the faded-out frame of the screen before.
  for (const char* logo : {"publisher", "developer"}) {
    const std::string early = e2e::CheckFrame(game_ / (std::string(logo) + ".ppm"));
    const std::string late = e2e::CheckFrame(game_ / (std::string(logo) + "2.ppm"));
    EXPECT_TRUE(early.empty() || late.empty()) << logo << ": " << early << "; " << late;
  }
  EXPECT_TRUE(fs::exists(game_ / "states.rec"));
}

TEST_F(Menus, SpaceHeldAsTheProductBoxReturnsEndsTheProgram) {
  if (!Built({SlotPublish})) GTEST_SKIP() << "no product box screen yet";
  const e2e::Outcome run = Run("after 1000\n3000 key Space down\n");
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(e2e::TraceStates(Trace()), (std::vector<int>{1000, e2e::kTraceShutdown}));
  EXPECT_TRUE(fs::exists(game_ / "states.rec"));
}

}  // namespace

namespace {

// Clicks the product box, then the main menu's start, then the game type's
// arrow at (x, y).
std::string ToGameType(int x, int y) {
  return "after 1000\n1500 move 320 240\n1600 button left down\n1700 button left up\n"
         "after 2000\n3000 move 300 115\n3100 button left down\n3200 button left up\n"
         "after 2004\n5000 move " +
         std::to_string(x) + " " + std::to_string(y) +
         "\n5100 button left down\n5200 button left up\n";
}

struct MatchLine {
  int type = -1, mode = -1, level = -1, body = -1, rifle = -1, ammo = -1, minutes = -1, score = -1;
  unsigned ms = 0;
};
bool ParseMatch(const e2e::TraceEntry& e, MatchLine& m) {
  m.ms = e.ms;
  return std::sscanf(e.what.c_str(), "match %d %d %d %d %d %d %d %d", &m.type, &m.mode, &m.level,
                     &m.body, &m.rifle, &m.ammo, &m.minutes, &m.score) == 8;
}

TEST_F(Menus, AnArcadeMatchLeftWithEscapeReturnsToTheGameTypeScreen) {
  if (!Built({SlotPublish, SlotMainMenu, SlotGameType})) GTEST_SKIP() << "no game type screen yet";
  const e2e::Outcome run = Run(ToGameType(260, 115) +
                               "after 5000\n8000 key Escape down\n10000 key Escape up\n13000 quit\n");
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const auto trace = Trace();
  const int match = [&] {
    for (int i = 0; i < int(trace.size()); ++i)
      if (trace[std::size_t(i)].what.rfind("match ", 0) == 0) return i;
    return -1;
  }();
  ASSERT_GE(match, 0) << "no match was started";
  MatchLine m;
  ASSERT_TRUE(ParseMatch(trace[std::size_t(match)], m)) << trace[std::size_t(match)].what;
  EXPECT_EQ(m.type, 0);
  EXPECT_EQ(m.mode, 3);
  EXPECT_TRUE(m.level >= 0 && m.level <= 4) << m.level;
  EXPECT_TRUE(m.body >= 0 && m.body <= 3) << m.body;
  EXPECT_TRUE(m.rifle >= 0 && m.rifle <= 2) << m.rifle;
  EXPECT_EQ(m.ammo, 120);
  EXPECT_EQ(m.minutes, 20);
  EXPECT_EQ(m.score, 12);
  EXPECT_EQ(Find(trace, "state 2004", match), match + 1) << "back where it was launched";
}

TEST_F(Menus, TwoComputersPlayTheNetworkGameTheFirstHosting) {
  if (!Built({SlotPublish, SlotMainMenu, SlotGameType})) GTEST_SKIP() << "no game type screen yet";
  // Sessions are found on this computer only, on ports of this run.
  const std::string port = std::to_string(20000 + (getpid() % 2000) * 8);
  const e2e::Env net = {{"MARKSPLAT_NET_DISCOVER", "127.0.0.1"}, {"MARKSPLAT_NET_PORT", port}};
  auto start = [&](const fs::path& dir, const std::string& script) {
    fs::create_directories(dir / "bin");
    fs::copy_file(MARKSPLAT_PROGRAM, dir / "bin" / "marksplat");
    fs::copy_file(MARKSPLAT_RENDERER, dir / "bin" / "renderer-gl.so");
    const fs::path game = e2e::FreshGameDirectory(dir);
    std::ofstream(dir / "input.txt") << script;
    e2e::Env env = net;
    env.push_back({"MARKSPLAT_INPUT_SCRIPT", (dir / "input.txt").string()});
    env.push_back({"MARKSPLAT_TRACE", (dir / "trace.txt").string()});
    return std::make_unique<e2e::Program>(dir / "bin" / "marksplat", game, env);
  };
  auto matchOf = [](const fs::path& trace, MatchLine& m, unsigned& dispatched) {
    const auto entries = e2e::ReadTrace(trace);
    for (const e2e::TraceEntry& e : entries) {
      if (e.what == "state 5000") dispatched = e.ms;
      if (ParseMatch(e, m)) return true;
    }
    return false;
  };
  // The match ends at the press; the release is fed after the return to the
  // game type screen, so the quit is timed from the match's start.
  const fs::path a = root_ / "first", b = root_ / "second";
  auto first = start(a, ToGameType(160, 365) + "after 5000\n60000 key Escape down\n62000 key Escape up\n65000 quit\n");
  MatchLine host, client;
  unsigned hostDispatch = 0, clientDispatch = 0;
  const auto deadline = std::chrono::steady_clock::now() + 90s;
  while (!matchOf(a / "trace.txt", host, hostDispatch) && first->Running() &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(100ms);
  ASSERT_GT(host.ms, 0u) << "the first never started its match";
  EXPECT_EQ(host.type, 5);
  EXPECT_EQ(host.score, 12);
  // A client without the host's settings waits 60 s; the bounds leave room
  // for a loaded machine and still tell a wait from none.
  EXPECT_LT(host.ms - hostDispatch, 30000u) << "the host does not wait";

  auto second = start(b, ToGameType(160, 365) + "after 5000\n15000 key Escape down\n17000 key Escape up\n20000 quit\n");
  const e2e::Outcome secondRun = second->Wait(150s);
  const e2e::Outcome firstRun = first->Wait(150s);
  EXPECT_EQ(secondRun.exitCode, 0) << secondRun.err;
  EXPECT_EQ(firstRun.exitCode, 0) << firstRun.err;
  ASSERT_TRUE(matchOf(b / "trace.txt", client, clientDispatch)) << "the second never started its match";
  EXPECT_EQ(client.type, 5);
  EXPECT_LT(client.ms - clientDispatch, 30000u) << "the client has the host's settings";
  EXPECT_EQ(client.level, host.level);
  EXPECT_EQ(client.score, 12);
}

}  // namespace

namespace {

TEST_F(Menus, SigintAndSigtermQuitAsTheWindowsCloseDoes) {
  if (!Built({SlotPublish})) GTEST_SKIP() << "no product box screen yet";
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    const fs::path game = e2e::FreshGameDirectory(root_);
    const fs::path trace = root_ / ("trace" + std::to_string(signal) + ".txt");
    e2e::Program program(program_, game, {{"MARKSPLAT_TRACE", trace.string()}});
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (program.Running() && std::chrono::steady_clock::now() < limit &&
           e2e::TraceStates(e2e::ReadTrace(trace)) != std::vector<int>{1000})
      std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(1000ms);
    ASSERT_EQ(kill(program.pid(), signal), 0);
    const e2e::Outcome run = program.Wait(60s);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The product box took the quit, the machine's own pump met it again.
    EXPECT_EQ(e2e::TraceStates(e2e::ReadTrace(trace)), (std::vector<int>{1000, e2e::kTraceShutdown}));
    EXPECT_TRUE(fs::exists(game / "states.rec"));
  }
}

// Script lines that type UTF-8 text from `at` ms on, one key press a letter
// with its text input; returns the time after the last letter.
std::uint32_t TypeText(std::string& script, std::uint32_t at, const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    const std::string t = std::to_string(at);
    script += t + " key A down\n" + t + " text " + text.substr(i, n) + "\n" + std::to_string(at + 20) +
              " key A up\n";
    at += 60;
    i += n;
  }
  return at;
}
std::string Click(std::uint32_t at, int x, int y) {
  return std::to_string(at) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(at + 100) + " button left down\n" + std::to_string(at + 200) + " button left up\n";
}
std::string Enter(std::uint32_t at) {
  return std::to_string(at) + " key Return down\n" + std::to_string(at + 50) + " key Return up\n";
}

std::int32_t StatesField(const fs::path& states, std::size_t offset) {
  const std::vector<unsigned char> bytes = e2e::ReadBytes(states);
  if (bytes.size() < offset + 4) return -1;
  return std::int32_t(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | bytes[offset + 3] << 24);
}
constexpr std::size_t kStatesGameType = 16;

bool MatchIn(const std::vector<e2e::TraceEntry>& trace, MatchLine& m) {
  for (const e2e::TraceEntry& e : trace)
    if (ParseMatch(e, m)) return true;
  return false;
}

TEST_F(Menus, APlayerIsCreatedInTheMatchSetUpAndPlaysWithTheChosenRifleAndArena) {
  if (!Built({SlotPublish, SlotMainMenu, SlotGameType, SlotMatchSetup, SlotPlayerCreation}))
    GTEST_SKIP() << "the match set-up screens are not all built yet";
  // A chosen player 7 is kept while there is no created player to choose.
  const unsigned char states[32] = {0, 0, 0, 0x3F, 0, 0, 0, 0x3F, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x3F,
                                    0, 0, 0, 0,    7, 0, 0, 0,    0, 0, 0,    0,    0, 0, 0, 0};
  std::ofstream(game_ / "states.rec", std::ios::binary).write(reinterpret_cast<const char*>(states), 32);

  // The capture of the flag; the set-up without created players; creation.
  std::string script = ToGameType(220, 165) + "after 2400\n3000 grab setup-empty.ppm\n" + Click(3500, 320, 340) +
                       "after 2401\n";
  std::uint32_t at = TypeText(script, 2000, "Кузя");
  script += Enter(at + 100);
  at = TypeText(script, at + 400, "Кот");
  script += Enter(at + 100) + Enter(at + 400) + std::to_string(at + 2500) + " grab creation.ppm\n" +
            Click(at + 3000, 460, 350) + "after 2400\n3000 grab setup.ppm\n3500 quit\n";
  const e2e::Outcome run = Run(script);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const auto trace = Trace();
  const std::vector<int> shown = e2e::TraceStates(trace);
  EXPECT_EQ(std::vector<int>(shown.end() - std::min<std::size_t>(shown.size(), 5), shown.end()),
            (std::vector<int>{2004, 2400, 2401, 2400, e2e::kTraceShutdown}));
  EXPECT_EQ(StatesField(game_ / "states.rec", kStatesGameType), 1);
  for (const char* frame : {"setup-empty.ppm", "creation.ppm", "setup.ppm"})
    EXPECT_EQ(e2e::CheckFrame(game_ / frame), "") << frame;

  // player.rec: the built-in players and one more, made of the typed texts.
  const std::vector<unsigned char> players = e2e::ReadBytes(game_ / "player.rec");
  ASSERT_EQ(players.size(), 19384u);
  int created = 0;
  for (std::size_t row = 0; row < 51; ++row) {
    const unsigned char* p = players.data() + 4 + row * 380;
    if (p[364] == 0) continue;
    ++created;
    std::vector<unsigned char> expected(380, 0);
    const unsigned char name[] = {0xCA, 0xF3, 0xE7, 0xBF}, nickname[] = {0xCA, 0xEE, 0xF2};
    std::copy(std::begin(nickname), std::end(nickname), expected.begin());
    std::copy(std::begin(name), std::end(name), expected.begin() + 31);
    expected[363] = 3;
    expected[364] = 1;
    EXPECT_EQ(std::vector<unsigned char>(p, p + 380), expected) << "row " << row;
  }
  EXPECT_EQ(created, 1);

  // Another run on a copy: the rifle stepped back once, the arena on once.
  const fs::path stepped = root_ / "stepped";
  fs::copy(game_, stepped, fs::copy_options::recursive);
  // The set-up's clicks, then the match left at once; the trace of the run.
  auto play = [this](const fs::path& dir, const std::string& clicks, const std::string& name) {
    std::ofstream(root_ / (name + ".txt")) << ToGameType(220, 165) + "after 2400\n" + clicks +
                                                  "after 5000\n4000 key Escape down\n4200 key Escape up\n7000 quit\n";
    const e2e::Outcome run = e2e::Run(dir,
                                      {{"MARKSPLAT_INPUT_SCRIPT", (root_ / (name + ".txt")).string()},
                                       {"MARKSPLAT_TRACE", (root_ / (name + "-trace.txt")).string()}},
                                      120s, program_);
    EXPECT_FALSE(run.timedOut) << name;
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
    return e2e::ReadTrace(root_ / (name + "-trace.txt"));
  };
  MatchLine m;
  ASSERT_TRUE(MatchIn(play(stepped, Click(3000, 290, 380) + Click(3500, 535, 340) + Click(4000, 420, 60), "stepped"), m))
      << "no match was started";
  EXPECT_EQ(m.type, 1);
  EXPECT_EQ(m.level, 2);
  EXPECT_EQ(m.body, 3);
  EXPECT_EQ(m.rifle, 2);
  EXPECT_EQ(m.ammo, 110);

  // And the start as it is: the created player, the first rifle, the best arena.
  EXPECT_GE(Find(play(game_, Click(3000, 420, 60), "first"), "match 1 0 1 3 0 75 20 3"), 0) << "no match of the created player with the first rifle on the best arena";
}

TEST_F(Menus, TheGameTypeScreensBackArrowLeadsToTheMainMenu) {
  if (!Built({SlotPublish, SlotMainMenu, SlotGameType})) GTEST_SKIP() << "no game type screen yet";
  const e2e::Outcome run = Run(ToGameType(585, 40) + "after 2000\n3000 quit\n");
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<int> shown = e2e::TraceStates(Trace());
  EXPECT_EQ(shown, (std::vector<int>{1000, 2000, 2004, 2000, e2e::kTraceShutdown}));
}

}  // namespace

namespace {

std::string ClickLine(int at, int x, int y) {
  return std::to_string(at) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(at + 100) + " button left down\n" + std::to_string(at + 200) + " button left up\n";
}

TEST_F(Menus, TheInformationScreensShowTheirRecordsAndReturnToTheInformationMenu) {
  if (!Built({SlotPublish, SlotMainMenu, SlotInfoMenu, SlotPlayerInfo, SlotWeaponInfo, SlotArenaInfo}))
    GTEST_SKIP() << "the information screens are not all built yet";
  // Each information screen: a page forward and back, a grab, the back arrow.
  std::string script = "after 1000\n" + ClickLine(1500, 320, 240) + "after 2000\n" + ClickLine(4000, 300, 235);
  const struct {
    int state, x, y;
    const char* frame;
  } screens[] = {{2300, 240, 180, "player-info.ppm"}, {2301, 200, 250, "weapon-info.ppm"},
                 {2302, 160, 320, "arena-info.ppm"}};
  for (const auto& s : screens) {
    script += "after 2002\n" + ClickLine(4000, s.x, s.y);
    script += "after " + std::to_string(s.state) + "\n" + ClickLine(2500, 540, 280) + ClickLine(3000, 540, 180) +
              "5000 grab " + s.frame + "\n" + ClickLine(5500, 585, 40);
  }
  script += "after 2002\n" + ClickLine(4000, 585, 40) + "after 2000\n3000 quit\n";
  const e2e::Outcome run = Run(script, 180s);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(e2e::TraceStates(Trace()), (std::vector<int>{1000, 2000, 2002, 2300, 2002, 2301, 2002, 2302, 2002, 2000,
                                                          e2e::kTraceShutdown}));
  for (const auto& s : screens) EXPECT_EQ(e2e::CheckFrame(game_ / s.frame), "") << s.frame;
}

}  // namespace

namespace {

// The record files a run starts from: the built-in players, rifles and arenas
// with statistics of the test's own (so every row is known), and after the
// players those the user created.
void WriteRecords(const fs::path& dir, const std::vector<PlayerProfile>& created = {}) {
  std::vector<PlayerProfile> players;
  for (int n = 0; n < kBuiltInPlayerCount; ++n)
    players.push_back(DefaultPlayerRecord(n, 20 + n % 9, 5 + n % 4, n % 11));
  players.insert(players.end(), created.begin(), created.end());
  std::vector<WeaponRecord> weapons;
  for (int n = 0; n < kBuiltInWeaponCount; ++n)
    weapons.push_back(DefaultWeaponRecord(n, 40 + n, 9 - n, 3 * n % 8));
  std::vector<ArenaRecord> arenas;
  for (int n = 0; n < kBuiltInArenaCount; ++n) arenas.push_back(DefaultArenaRecord(n));
  const auto write = [&dir](const char* file, const auto& rows) {
    ASSERT_TRUE(WriteRecordFile((dir / file).c_str(), int(rows.size()), rows.data(), sizeof(rows[0]))) << file;
  };
  write("player.rec", players);
  write("weapon.rec", weapons);
  write("arena.rec", arenas);
}

// The rows of a record file in byte order: the screens sort the tables in
// place and the files are written in that order, so the set of rows is what
// must stay.
std::vector<std::string> Rows(const fs::path& file, std::size_t size) {
  const std::string bytes = e2e::ReadFile(file);
  std::vector<std::string> rows;
  for (std::size_t at = 4; at + size <= bytes.size(); at += size) rows.push_back(bytes.substr(at, size));
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The mouse held down on (x, y) for `ms`.
std::string HoldLine(int at, int x, int y, int ms) {
  return std::to_string(at) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(at + 100) + " button left down\n" + std::to_string(at + 100 + ms) + " button left up\n";
}

std::string GrabLine(int at, const char* file) { return std::to_string(at) + " grab " + file + "\n"; }

const char* const kBackToStats = "after 2001\n";
constexpr int kBackX = 585, kBackY = 40;

TEST_F(Menus, TheStatisticsScreensShowTheirListsWithoutCreatedPlayersAndChangeNoRecord) {
  if (!Built({SlotPublish, SlotMainMenu, SlotStatsMenu, SlotPlayersOverview, SlotBestPlayers, SlotBestRifles}))
    GTEST_SKIP() << "the statistics screens are not all built yet";
  WriteRecords(game_);
  const auto players = Rows(game_ / "player.rec", sizeof(PlayerProfile));
  const auto rifles = Rows(game_ / "weapon.rec", sizeof(WeaponRecord));
  // The empty overview: its plus and minus places answer nothing, only the
  // back arrow leads out. Then each best list, and back to the main menu.
  std::string script = "after 1000\n" + ClickLine(1500, 320, 240) + "after 2000\n" + ClickLine(4000, 210, 175) +
                       "after 2001\n" + GrabLine(3500, "stats-menu.ppm") + ClickLine(4000, 240, 180) +
                       "after 2100\n" + GrabLine(3500, "overview-empty.ppm") + ClickLine(4000, 540, 280) +
                       ClickLine(4500, 540, 180) + ClickLine(5000, kBackX, kBackY);
  const struct {
    int state, x, y;
    const char* frame;
  } lists[] = {{2101, 200, 250, "best-players.ppm"}, {2102, 160, 320, "best-rifles.ppm"}};
  for (const auto& l : lists)
    script += kBackToStats + ClickLine(3000, l.x, l.y) + "after " + std::to_string(l.state) + "\n" +
              GrabLine(4000, l.frame) + ClickLine(4500, kBackX, kBackY);
  script += kBackToStats + ClickLine(3000, kBackX, kBackY) + "after 2000\n3000 quit\n";
  const e2e::Outcome run = Run(script, 240s);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(e2e::TraceStates(Trace()),
            (std::vector<int>{1000, 2000, 2001, 2100, 2001, 2101, 2001, 2102, 2001, 2000, e2e::kTraceShutdown}));
  for (const char* frame : {"stats-menu.ppm", "overview-empty.ppm", "best-players.ppm", "best-rifles.ppm"})
    EXPECT_EQ(e2e::CheckFrame(game_ / frame), "") << frame;
  EXPECT_EQ(Rows(game_ / "player.rec", sizeof(PlayerProfile)), players);
  EXPECT_EQ(Rows(game_ / "weapon.rec", sizeof(WeaponRecord)), rifles);
}

TEST_F(Menus, ThePlayersOverviewShowsTheCreatedPlayerAndLeavesItAsItWas) {
  if (!Built({SlotPublish, SlotMainMenu, SlotStatsMenu, SlotPlayersOverview}))
    GTEST_SKIP() << "the players overview is not built yet";
  PlayerProfile mine{};
  std::strcpy(mine.nickname, W1251F("Рыжий"));
  std::strcpy(mine.name, W1251F("Петр Лисицын"));
  std::strcpy(mine.motto, W1251F("Только вперед"));
  mine.bodyModel = 3;
  mine.userCreated = 1;
  mine.games = 4;
  mine.wins = 3;
  mine.losses = 1;
  WriteRecords(game_, {mine});
  const auto players = Rows(game_ / "player.rec", sizeof(PlayerProfile));
  // Plus with one created player shows the same player again.
  const std::string script = "after 1000\n" + ClickLine(1500, 320, 240) + "after 2000\n" + ClickLine(4000, 210, 175) +
                             "after 2001\n" + ClickLine(3000, 240, 180) + "after 2100\n" +
                             GrabLine(4000, "overview.ppm") + ClickLine(4500, 540, 280) +
                             GrabLine(6500, "overview-again.ppm") + ClickLine(7000, kBackX, kBackY) +
                             kBackToStats + ClickLine(3000, kBackX, kBackY) + "after 2000\n3000 quit\n";
  const e2e::Outcome run = Run(script, 180s);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(e2e::TraceStates(Trace()), (std::vector<int>{1000, 2000, 2001, 2100, 2001, 2000, e2e::kTraceShutdown}));
  for (const char* frame : {"overview.ppm", "overview-again.ppm"})
    EXPECT_EQ(e2e::CheckFrame(game_ / frame), "") << frame;
  EXPECT_EQ(Rows(game_ / "player.rec", sizeof(PlayerProfile)), players);
}

// Keys pressed one after another, each held 150 ms (a tap) and let go.
std::string KeyLines(int from, const std::vector<std::string>& keys) {
  std::string lines;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string down = std::to_string(from + 400 * int(i)), up = std::to_string(from + 400 * int(i) + 150);
    lines += down + " key " + keys[i] + " down\n" + up + " key " + keys[i] + " up\n";
  }
  return lines;
}

TEST_F(Menus, SettingsHeldAndDefaultedAndFourteenKeysEndInTheirFiles) {
  if (!Built({SlotPublish, SlotMainMenu, SlotSettings, SlotControls}))
    GTEST_SKIP() << "the settings screens are not built yet";
  // Settings far from the defaults: detail 0.2, mouse 0.9, effects 0.1,
  // music 0.3; game type 2.
  const float values[4] = {0.2f, 0.9f, 0.1f, 0.3f};
  unsigned char states[32] = {};
  std::memcpy(states, values, sizeof values);
  states[16] = 2;
  std::ofstream(game_ / "states.rec", std::ios::binary).write(reinterpret_cast<const char*>(states), 32);

  // The defaults arrow, then the music plus held for three seconds, then the
  // controls; back in the settings, the back arrow.
  const std::string script =
      "after 1000\n" + ClickLine(1500, 320, 240) + "after 2000\n" + ClickLine(4000, 150, 295) + "after 2003\n" +
      GrabLine(4500, "settings-loaded.ppm") + ClickLine(5000, 90, 375) + HoldLine(6000, 540, 275, 3000) +
      GrabLine(9500, "settings-changed.ppm") + ClickLine(10000, 110, 325) + "after 2030\n" +
      KeyLines(3000, {"A", "S", "D", "F", "G", "H", "J", "K", "L", "Z", "X", "C", "V", "B"}) +
      GrabLine(8000, "controls.ppm") + "after 2003\n" + ClickLine(3000, kBackX, kBackY) + "after 2000\n3000 quit\n";
  const e2e::Outcome run = Run(script, 240s);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(e2e::TraceStates(Trace()), (std::vector<int>{1000, 2000, 2003, 2030, 2003, 2000, e2e::kTraceShutdown}));
  for (const char* frame : {"settings-loaded.ppm", "settings-changed.ppm", "controls.ppm"})
    EXPECT_EQ(e2e::CheckFrame(game_ / frame), "") << frame;

  // Detail, mouse and effects as the defaults left them, the music at the top.
  const std::vector<unsigned char> saved = e2e::ReadBytes(game_ / "states.rec");
  ASSERT_EQ(saved.size(), 32u);
  EXPECT_EQ(std::vector<unsigned char>(saved.begin(), saved.begin() + 16),
            (std::vector<unsigned char>{0, 0, 0, 0x3F, 0, 0, 0, 0x3F, 0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F}));
  EXPECT_EQ(StatesField(game_ / "states.rec", kStatesGameType), 2);
  // The fourteen keys in the asking order, each in its action's slot.
  EXPECT_EQ(e2e::ReadBytes(game_ / "keyboard.rec"),
            (std::vector<unsigned char>{0x0E, 0, 0, 0, 0x1E, 0x1F, 0x22, 0x23, 0x2D, 0x2E, 0x26, 0x2C, 0x20, 0x21,
                                        0x24, 0x25, 0x2F, 0x30}));
}

}  // namespace
