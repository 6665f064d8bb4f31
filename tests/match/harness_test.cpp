// Whole matches through the headless harness, each a child process working in
// a scratch directory that holds the data set.
#ifdef MARKSPLAT_MATCH_HARNESS
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/records/record_file.h"
#include "game/records/record_layouts.h"
#include "platform/image.h"
#include "tests/match/match_data.h"

namespace {

struct HarnessRun {
  int status = -1;
  std::string out;
  // The value after "key " on the first line starting with it.
  std::string Value(const std::string& key) const {
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key + " ", 0) == 0) return line.substr(key.size() + 1);
    return "";
  }
  std::vector<std::string> Lines(const std::string& key) const {
    std::vector<std::string> found;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key + " ", 0) == 0) found.push_back(line);
    return found;
  }
};

HarnessRun Harness(const std::string& args) {
  HarnessRun r;
  const std::string command = std::string("'") + MARKSPLAT_MATCH_HARNESS + "' " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
  r.status = pclose(pipe);
  return r;
}

PlayerProfile ProfileRow(const std::string& file, int row) {
  std::vector<unsigned char> bytes;
  const int n = ReadRecordFile(file.c_str(), sizeof(PlayerProfile), bytes);
  PlayerProfile p{};
  if (row < n) std::memcpy(&p, bytes.data() + std::size_t(row) * sizeof p, sizeof p);
  return p;
}

TEST(MatchHarness, AOneMinuteMatchEndsWhenItsTimeRunsOut) {
  matchtest::MatchDir dir;
  ASSERT_TRUE(dir.ok());
  HarnessRun r = Harness("--type 4 --arena 0 --time-limit 1 --score-limit 1000 --seed 7");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.Value("loaded"), "1") << r.out;
  EXPECT_EQ(r.Value("end_text"), "Время вышло!");
  const long start = std::stol(r.Value("clock_start_ms"));
  const long over = std::stol(r.Value("game_over_ms"));
  EXPECT_EQ(over - start, 59020);
  // The ticker's last line ends with the end text.
  const auto ticker = r.Lines("ticker");
  ASSERT_EQ(ticker.size(), 6u);
  const std::string last = ticker.back();
  EXPECT_EQ(last.substr(last.size() - std::strlen("Время вышло!")), "Время вышло!");
}

TEST(MatchHarness, RespawnKeyPressesAreHitsTakenInTheRosterAndThePlayerRecord) {
  matchtest::MatchDir dir;
  ASSERT_TRUE(dir.ok());
  // A first short match makes the records; the second is measured against it.
  ASSERT_EQ(Harness("--type 4 --max-ms 100").status, 0);
  const PlayerProfile before = ProfileRow(dir.File("player.rec"), 0);
  HarnessRun r = Harness(
      "--type 4 --max-ms 2500 --script '200 key F5 down; 260 key F5 up; 700 key F5 down; "
      "760 key F5 up; 1500 key F5 down; 1560 key F5 up'");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string slot0 = r.Value("slot 0");
  EXPECT_NE(slot0.find("taken 3"), std::string::npos) << r.out;
  const PlayerProfile after = ProfileRow(dir.File("player.rec"), 0);
  EXPECT_EQ(after.games, before.games + 1);
  EXPECT_EQ(after.losses, before.losses + 3);
  EXPECT_EQ(after.wins, before.wins);
}

TEST(MatchHarness, F12LeavesOneScreenshotOfTheFrame) {
  matchtest::MatchDir dir;
  ASSERT_TRUE(dir.ok());
  HarnessRun r = Harness("--type 4 --device gl --max-ms 1000 --script '500 key F12 down; 520 key F12 up'");
  ASSERT_EQ(r.status, 0) << r.out;
  int shots = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    const std::string name = e.path().filename().string();
    if (!std::regex_match(name, std::regex("sx[0-9]{12}\\.jpg"))) continue;
    ++shots;
    Image image;
    ASSERT_EQ(image.Load(e.path().string().c_str()), 1);
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 480);
  }
  EXPECT_EQ(shots, 1);
}

TEST(MatchHarness, TheSameSeedsPlayTheSameMatch) {
  std::string outs[2];
  for (std::string& out : outs) {
    matchtest::MatchDir dir;
    ASSERT_TRUE(dir.ok());
    HarnessRun r = Harness("--type 1 --arena 1 --seed 99 --max-ms 3000 --script '100 button left down; "
                    "1500 button left up; 1600 key F5 down; 1700 key F5 up'");
    ASSERT_EQ(r.status, 0) << r.out;
    out = r.out;
  }
  EXPECT_EQ(outs[0], outs[1]);
}

}  // namespace
#endif
