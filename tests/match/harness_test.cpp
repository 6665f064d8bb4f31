// Whole matches through the headless harness, each a child process working in
// a scratch directory that holds the data set.
#ifdef MARKSPLAT_MATCH_HARNESS
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/records/record_file.h"
#include "game/records/record_layouts.h"
#include "platform/image.h"
#include "tests/match/harness_run.h"
#include "tests/match/match_data.h"
#include "tests/match/screenshot_name.h"

namespace {
using matchtest::Harness;
using matchtest::HarnessRun;
using matchtest::ProfileRow;

// The score limit is set high so that the time limit decides the match. The manual clock runs by
// default, so the minute is virtual.
TEST(MatchHarness, AOneMinuteMatchEndsWhenItsTimeRunsOut) {
  matchtest::MatchDir dir;
  ASSERT_TRUE(dir.ok());
  HarnessRun r = Harness("--type 4 --arena 0 --time-limit 1 --score-limit 1000 --seed 7");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.Value("loaded"), "1") << r.out;
  EXPECT_EQ(r.Value("end_text"), "Время вышло!");
  const long start = std::stol(r.Value("clock_start_ms"));
  const long over = std::stol(r.Value("game_over_ms"));
  // Both times count from the same clock base. The exact value holds because the clock moves 20 ms
  // a frame, which makes this 2951 frames; a changed frame step would shift it.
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
  const std::vector<PlayerProfile> before = matchtest::ProfileRows(dir.File("player.rec"));
  // The single quotes keep the shell from splitting the script at its semicolons, which the
  // harness turns into line breaks. Each press has its own release before the next one, so three
  // presses are counted.
  HarnessRun r = Harness(
      "--type 4 --max-ms 2500 --script '200 key F5 down; 260 key F5 up; 700 key F5 down; "
      "760 key F5 up; 1500 key F5 down; 1560 key F5 up'");
  ASSERT_EQ(r.status, 0) << r.out;
  // The player stays protected throughout, so the bots never hit him: his
  // three hits taken are the key's.
  const std::vector<matchtest::HarnessSlot> slots = r.Slots();
  ASSERT_FALSE(slots.empty()) << r.out;
  EXPECT_EQ(slots[0].taken, 3) << r.out;
  EXPECT_EQ(slots[0].hits, 0) << r.out;
  EXPECT_EQ(matchtest::RecordMismatches(before, matchtest::ProfileRows(dir.File("player.rec")), slots), "");
}

TEST(MatchHarness, F12LeavesOneScreenshotOfTheFrame) {
  matchtest::MatchDir dir;
  ASSERT_TRUE(dir.ok());
  // The gl device is opened at 640 by 480, which is the size the image must have. Key down and key
  // up are one 20 ms frame apart.
  HarnessRun r = Harness("--type 4 --device gl --max-ms 1000 --script '500 key F12 down; 520 key F12 up'");
  ASSERT_EQ(r.status, 0) << r.out;
  int shots = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    const std::string name = e.path().filename().string();
    // The directory also holds the data set and the files the match writes, so only names of the
    // screenshot form are counted.
    if (!matchtest::IsScreenshotName(name)) continue;
    ++shots;
    Image image;
    ASSERT_EQ(image.Load(e.path().string().c_str()), 1);
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 480);
  }
  EXPECT_EQ(shots, 1);
}

TEST(MatchHarness, TheSevenBotProfilesAreDistinctBuiltInPlayersOtherThanTheLocalOne) {
  matchtest::MatchDir dir;
  ASSERT_TRUE(dir.ok());
  // The three runs share one directory, so the records of one run are there for the next; only the
  // profile numbers and the userCreated flag are checked.
  for (int seed : {1, 2, 4}) {  // with seed 4 a bot would draw profile 4
    HarnessRun r = Harness("--type 1 --player 4 --max-ms 100 --seed " + std::to_string(seed));
    ASSERT_EQ(r.status, 0) << r.out;
    std::istringstream in(r.Value("bot_profiles"));
    std::vector<int> profiles;
    for (int p; in >> p;) profiles.push_back(p);
    // The harness prints one number for each slot after the local player's slot 0.
    ASSERT_EQ(profiles.size(), 7u) << r.out;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
      EXPECT_GE(profiles[i], 0);
      EXPECT_NE(profiles[i], 4);  // never the local player's own profile
      EXPECT_EQ(ProfileRow(dir.File("player.rec"), profiles[i]).userCreated, 0);
      // Comparing with the earlier entries alone covers every pair once.
      for (std::size_t k = 0; k < i; ++k) EXPECT_NE(profiles[i], profiles[k]);
    }
  }
}

TEST(MatchHarness, TheSameSeedsPlayTheSameMatch) {
  std::string outs[2];
  for (std::string& out : outs) {
    // Each run gets a fresh directory because the output includes the profile's counters from
    // before the match; in a shared one the second run would start from the first run's totals.
    matchtest::MatchDir dir;
    ASSERT_TRUE(dir.ok());
    HarnessRun r = Harness("--type 1 --arena 1 --seed 99 --max-ms 3000 --script '100 button left down; "
                    "1500 button left up; 1600 key F5 down; 1700 key F5 up'");
    ASSERT_EQ(r.status, 0) << r.out;
    out = r.out;
  }
  // The whole output is compared, error messages included, so nothing that varies from run to run
  // may be printed by the harness.
  EXPECT_EQ(outs[0], outs[1]);
}

}  // namespace
#endif
