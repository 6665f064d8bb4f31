// Three copies of the headless harness on this machine play one network
// match over the LAN session (loopback only, on this run's own ports, on
// the real clock): one hosts, two join.
#ifdef MARKSPLAT_MATCH_HARNESS
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/match/match_data.h"
#include "tests/support/net_test_env.h"

namespace {

struct Seen {
  std::string name;
  int hits = 0, taken = 0;
};

// The last "seen" block of one copy's output: the slots it saw last with
// everybody there (a block starts at its slot 0).
std::map<std::string, Seen> SeenSlots(const std::string& out) {
  std::map<std::string, Seen> slots;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    int slot = 0;
    char name[128] = {};
    Seen s;
    if (std::sscanf(line.c_str(), "seen %d name %127s hits %d taken %d", &slot, name, &s.hits, &s.taken) == 4) {
      if (slot == 0) slots.clear();
      s.name = name;
      slots[s.name] = s;
    }
  }
  return slots;
}

// What every copy must end up seeing: the host's pellet hit BETA (decided
// by the host, which scores HOSTPC), ALPHA used its respawn key.
const std::map<std::string, std::pair<int, int>> kFinalCounts = {
    {"HOSTPC", {1, 0}}, {"ALPHA", {0, 1}}, {"BETA", {0, 1}}};

bool SeesFinalCounts(const std::string& out) {
  const auto seen = SeenSlots(out);
  if (seen.size() != kFinalCounts.size()) return false;
  for (const auto& [name, counts] : kFinalCounts) {
    const auto it = seen.find(name);
    if (it == seen.end() || it->second.hits != counts.first || it->second.taken != counts.second) return false;
  }
  return true;
}

}  // namespace

TEST(NetworkHarness, OneHostsTwoJoinAndAHitDecidedByTheHostCountsAlikeOnAll) {
  matchtest::MatchDir dirs[3];
  for (const auto& d : dirs) ASSERT_TRUE(d.ok());
  const std::string env = "MARKSPLAT_NET_PORT=" + std::to_string(TestNetBasePort()) +
                          " MARKSPLAT_NET_DISCOVER=127.0.0.1 ";
  // Nobody leaves before all three saw the same final counts (or one of
  // them gave up): the test makes the quit file then.
  const std::string quitFile = dirs[0].Path() + "/all-seen";
  const std::string common = " --type 5 --clock real --quit-with-players 3 --quit-after-end 2000"
                             " --max-ms 80000 --quit-file '" + quitFile + "'";
  // The two joiners ask for their spawn points at once, and the host
  // chooses from the positions it knows, so both can be handed one point.
  // ALPHA presses its respawn key only once it stands where it was put,
  // so it is moved off BETA before the host's shot and cannot take it.
  const std::string roles[3] = {"--net host --net-name HOSTPC --shoot BETA",
                                "--net join --net-name ALPHA --script-from-ready 1 --script '1 key F5 down; 2000 key F5 up'",
                                "--net join --net-name BETA"};
  FILE* pipes[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::string command = "cd '" + dirs[i].Path() + "' && " + env + "timeout 90 '" +
                                MARKSPLAT_MATCH_HARNESS + "'" + common + " " + roles[i] + " 2>&1";
    pipes[i] = popen(command.c_str(), "r");
    ASSERT_NE(pipes[i], nullptr);
  }
  std::string out[3];
  bool open[3] = {true, true, true};
  bool released = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(100);
  while ((open[0] || open[1] || open[2]) && std::chrono::steady_clock::now() < deadline) {
    pollfd fds[3];
    for (int i = 0; i < 3; ++i) fds[i] = {open[i] ? fileno(pipes[i]) : -1, POLLIN, 0};
    if (poll(fds, 3, 200) < 0) break;
    for (int i = 0; i < 3; ++i) {
      if (!open[i] || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n <= 0)
        open[i] = false;
      else
        out[i].append(buffer, std::size_t(n));
    }
    const bool allSeen = SeesFinalCounts(out[0]) && SeesFinalCounts(out[1]) && SeesFinalCounts(out[2]);
    const bool anyDone = !open[0] || !open[1] || !open[2];
    if (!released && (allSeen || anyDone)) {
      std::ofstream(quitFile) << "go\n";
      released = true;
    }
  }
  int status[3];
  for (int i = 0; i < 3; ++i) status[i] = pclose(pipes[i]);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(status[i], 0) << out[i];
    const auto seen = SeenSlots(out[i]);
    ASSERT_EQ(seen.size(), 3u) << out[i];
    for (const char* name : {"HOSTPC", "ALPHA", "BETA"}) EXPECT_EQ(seen.count(name), 1u) << name << "\n" << out[i];
    for (const auto& [name, counts] : kFinalCounts) {
      if (seen.count(name) == 0) continue;
      EXPECT_EQ(seen.at(name).hits, counts.first) << name << "\n" << out[i];
      EXPECT_EQ(seen.at(name).taken, counts.second) << name << "\n" << out[i];
    }
  }
  EXPECT_NE(out[0].find("shot_home"), std::string::npos) << out[0];
  // The clients played the host's level with its score limit.
  EXPECT_NE(out[1].find("settings_reply 1"), std::string::npos);
  EXPECT_NE(out[2].find("settings_reply 1"), std::string::npos);
}
#endif
