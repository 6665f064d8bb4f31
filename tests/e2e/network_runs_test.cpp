// Three copies of the built program on this computer play one network game
// through their menus: the first hosts, the other two join the session it
// finds. The test paces them through their input scripts ("when" lines
// waiting for files it makes) and reads what each one shows from its trace:
// every frame grabbed during the match lists the scoreboard's slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frontend/screen_kinds.h"
#include "tests/e2e/program_run.h"
#include "tests/support/net_test_env.h"
#include "tests/support/scratch_dir.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kRounds = 150;              // looks at the scoreboard per step, at most
constexpr auto kStartLimit = 180s;        // from start to the match (sanitizer builds load slowly)
constexpr auto kRoundLimit = 60s;         // for one grab of every copy
constexpr auto kRunLimit = std::chrono::seconds(300);  // from the start of a copy

struct Slot {
  std::string name;
  int hits = 0, taken = 0;
  bool operator==(const Slot&) const = default;
};
using Slots = std::vector<Slot>;

// The slot lists of a trace's "grab <file> slots ..." lines, in order.
std::vector<Slots> GrabsOf(const fs::path& trace, const fs::path& file) {
  std::vector<Slots> grabs;
  for (const e2e::TraceEntry& e : e2e::ReadTrace(trace)) {
    std::istringstream in(e.what);
    std::string word, grabbed;
    int count = 0;
    if (!(in >> word) || word != "grab" || !(in >> grabbed) || grabbed != file.string()) continue;
    if (!(in >> word) || word != "slots" || !(in >> count)) continue;
    Slots slots;
    Slot s;
    while (int(slots.size()) < count && in >> s.name >> s.hits >> s.taken) slots.push_back(s);
    grabs.push_back(slots);
  }
  return grabs;
}

bool HasMatchLine(const fs::path& trace, int& type, int& level, int& score) {
  for (const e2e::TraceEntry& e : e2e::ReadTrace(trace)) {
    int mode = 0, body = 0, rifle = 0, ammo = 0, minutes = 0;
    if (std::sscanf(e.what.c_str(), "match %d %d %d %d %d %d %d %d", &type, &mode, &level, &body, &rifle, &ammo,
                    &minutes, &score) == 8)
      return true;
  }
  return false;
}

// The same slots, whatever their order (each copy has its own player first).
bool SameSlots(Slots a, Slots b) {
  auto byName = [](const Slot& x, const Slot& y) { return x.name < y.name; };
  std::sort(a.begin(), a.end(), byName);
  std::sort(b.begin(), b.end(), byName);
  return a == b;
}

class NetworkRuns : public ::testing::Test {
 protected:
  struct Copy {
    std::string name;  // UTF-8; the scoreboard's font has Cyrillic letters only
    fs::path dir, game, trace;
    std::unique_ptr<e2e::Program> program;
  };

  void SetUp() override {
    root_ = scratch_.Path();
    const char* names[3] = {"ХОСТ", "АЛЬФА", "БЕТА"};
    for (int i = 0; i < 3; ++i) {
      Copy& c = copies_[i];
      c.name = names[i];
      c.dir = root_ / ("copy" + std::to_string(i));
      fs::create_directories(c.dir / "bin");
      fs::copy_file(MARKSPLAT_PROGRAM, c.dir / "bin" / "marksplat");
      fs::copy_file(MARKSPLAT_RENDERER, c.dir / "bin" / "renderer-gl.so");
      c.game = e2e::FreshGameDirectory(c.dir);
      c.trace = c.dir / "trace.txt";
    }
  }

  // The script of a copy: to the network game, then the test's steps. The
  // joiners leave first: a host that leaves ends its clients' matches.
  std::string ScriptOf(const Copy& c, bool hosts, bool respawns) const {
    std::string s = e2e::ScriptToGameType(160, 365) + "after 5000\n";
    auto looks = [&](const std::string& step) {
      for (int k = 1; k <= kRounds; ++k)
        s += "when " + Gate(step, k).string() + "\n0 grab " + (c.dir / (step + ".ppm")).string() + "\n";
    };
    looks("seen");
    if (respawns) s += "when " + Gate("respawn").string() + "\n0 key F5 down\n1000 key F5 up\n";
    looks("counted");
    return s + "when " + Gate(hosts ? "leave-host" : "leave-join").string() +
           "\n0 key Escape down\n300 key Escape up\nafter 2004\n1500 quit\n";
  }

  void Start(Copy& c, bool hosts, bool respawns) {
    std::ofstream(c.dir / "input.txt") << ScriptOf(c, hosts, respawns);
    const e2e::Env env = {{"MARKSPLAT_NET_DISCOVER", "127.0.0.1"},
                          {"MARKSPLAT_NET_PORT", std::to_string(TestNetBasePort())},
                          {"MARKSPLAT_NET_TIMEOUT_MS", "15000"},
                          {"MARKSPLAT_NET_NAME", c.name},
                          {"MARKSPLAT_INPUT_SCRIPT", (c.dir / "input.txt").string()},
                          {"MARKSPLAT_TRACE", c.trace.string()}};
    c.program = std::make_unique<e2e::Program>(c.dir / "bin" / "marksplat", c.game, env);
  }

  fs::path Gate(const std::string& step, int k = 0) const {
    return root_ / (k > 0 ? step + "-" + std::to_string(k) : step);
  }

  // Waits until the copy's trace has its match line (or it ended).
  bool WaitForMatch(Copy& c, int& type, int& level, int& score) {
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (!HasMatchLine(c.trace, type, level, score)) {
      if (!c.program->Running() || std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(100ms);
    }
    return true;
  }

  // Opens the step's gates one at a time, each once every copy grabbed the
  // frame of the one before, until every copy's last grab passes `done`;
  // then opens the rest at once. False when that never happened.
  bool Step(const std::string& step, const std::function<bool(const Copy&, const Slots&)>& done) {
    bool passed = false;
    int k = 1;
    for (; k <= kRounds && !passed; ++k) {
      std::ofstream(Gate(step, k)) << "\n";
      const auto deadline = std::chrono::steady_clock::now() + kRoundLimit;
      passed = true;
      for (Copy& c : copies_) {
        std::vector<Slots> grabs;
        while (int((grabs = GrabsOf(c.trace, c.dir / (step + ".ppm"))).size()) < k) {
          if (!c.program->Running() || std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << c.name << " grabbed no frame at " << step << " " << k;
            return false;
          }
          std::this_thread::sleep_for(50ms);
        }
        last_[&c - copies_] = grabs.back();
        passed = passed && done(c, grabs.back());
      }
      if (!passed) std::this_thread::sleep_for(300ms);
    }
    for (; k <= kRounds; ++k) std::ofstream(Gate(step, k)) << "\n";
    return passed;
  }

  std::string Shown() const {
    std::string text;
    for (int i = 0; i < 3; ++i) {
      text += copies_[i].name + ":";
      for (const Slot& s : last_[i]) text += " " + s.name + " " + std::to_string(s.hits) + "/" + std::to_string(s.taken);
      text += "\n";
    }
    return text;
  }

  ScratchDir scratch_;
  fs::path root_;
  Copy copies_[3];
  Slots last_[3];
};

TEST_F(NetworkRuns, OneHostsTwoJoinThroughTheMenusAllShowTheThreeAndTheSameCounts) {
  if (kScreenKinds[SlotGameType].make == nullptr) GTEST_SKIP() << "no game type screen yet";
  Copy& host = copies_[0];
  Start(host, true, false);
  int type = -1, level = -1, score = -1;
  ASSERT_TRUE(WaitForMatch(host, type, level, score)) << "the first copy never started its match";
  EXPECT_EQ(type, 5);
  EXPECT_EQ(score, 12);
  Start(copies_[1], false, true);
  Start(copies_[2], false, false);
  for (int i = 1; i < 3; ++i) {
    int t = -1, l = -1, s = -1;
    ASSERT_TRUE(WaitForMatch(copies_[i], t, l, s)) << copies_[i].name << " never started its match";
    EXPECT_EQ(t, 5);
    EXPECT_EQ(l, level) << copies_[i].name << " plays the host's level";
    EXPECT_EQ(s, 12);
  }

  const Slots before = {{"ХОСТ", 0, 0}, {"АЛЬФА", 0, 0}, {"БЕТА", 0, 0}};
  const bool allSeen = Step("seen", [&](const Copy&, const Slots& s) { return SameSlots(s, before); });
  EXPECT_TRUE(allSeen) << Shown();
  // The first joiner's respawn key: a hit taken, counted alike on all three.
  std::ofstream(Gate("respawn")) << "\n";
  const Slots after = {{"ХОСТ", 0, 0}, {"АЛЬФА", 0, 1}, {"БЕТА", 0, 0}};
  const bool allCounted = Step("counted", [&](const Copy&, const Slots& s) { return SameSlots(s, after); });
  EXPECT_TRUE(allCounted) << Shown();
  for (int i = 0; i < 3; ++i) {
    ASSERT_FALSE(last_[i].empty()) << Shown();
    EXPECT_EQ(last_[i][0].name, copies_[i].name) << "each copy's own player is its first slot";
  }

  for (int i : {1, 2, 0}) {
    Copy& c = copies_[i];
    std::ofstream(Gate(i == 0 ? "leave-host" : "leave-join")) << "\n";
    const e2e::Outcome run = c.program->Wait(kRunLimit);
    EXPECT_FALSE(run.timedOut) << c.name;
    EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.err;
    EXPECT_TRUE(e2e::GroupGone(c.program->pid())) << c.name << " left a process behind";
    // Back on the game type screen after the match, then the end.
    const std::vector<int> states = e2e::TraceStates(e2e::ReadTrace(c.trace));
    ASSERT_GE(states.size(), 3u) << c.name;
    EXPECT_EQ(states[states.size() - 3], 5000) << c.name;
    EXPECT_EQ(states[states.size() - 2], 2004) << c.name;
    EXPECT_EQ(states.back(), e2e::kTraceShutdown) << c.name;
    const fs::path frame = c.dir / "counted.ppm";
    EXPECT_EQ(e2e::CheckFrame(frame), "") << c.name;
    if (const char* keep = std::getenv("MARKSPLAT_FRAME_DIR"); keep != nullptr && *keep != '\0') {
      std::error_code ec;
      const std::string stem = (fs::path(keep) / ("network-" + c.dir.filename().string())).string();
      fs::copy_file(frame, stem + ".ppm", fs::copy_options::overwrite_existing, ec);
      fs::copy_file(c.trace, stem + ".trace.txt", fs::copy_options::overwrite_existing, ec);
    }
  }
}

}  // namespace
