// A whole match of every game type through the headless harness, with its
// row of match parameters, played to its end by a limit or the clock.
#ifdef MARKSPLAT_MATCH_HARNESS
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game/match/match_params.h"
#include "game/rules/roster.h"
#include "tests/match/harness_run.h"
#include "tests/match/match_data.h"

namespace {
using matchtest::Harness;
using matchtest::HarnessRun;
using matchtest::HarnessSlot;

constexpr const char* kTimeUp = "Время вышло!";
constexpr const char* kRedWins = "Красный клан победил.";
constexpr const char* kBlueWins = "Синий клан победил.";

// The winner's announcement has three wordings, and the tests accept whichever one the match ended
// with.
std::set<std::string> PlayerWinTexts(const std::string& name) {
  return {"Игрок " + name + " победил!", "Игрок " + name + " занял первое место.",
          "Давайте поздравим игрока " + name + ". Он победил."};
}

// The best-scored slot as the end rule ranks them (the lower slot on ties).
const HarnessSlot* Best(const std::vector<HarnessSlot>& slots) {
  // Slots are ranked by ScoreOf, which weighs hits against hits taken, so the slot with the most
  // hits need not be the best. An empty list gives null.
  const HarnessSlot* best = nullptr;
  for (const HarnessSlot& s : slots)
    if (best == nullptr || ScoreOf(s.hits, s.taken) > ScoreOf(best->hits, best->taken)) best = &s;
  return best;
}

struct TypeCase {
  int type;
  const char* args;  // arena, player and rifle choices
};

class WholeMatch : public ::testing::TestWithParam<TypeCase> {};

TEST_P(WholeMatch, RunsToItsEndAndLeavesTheRecordsItsSlotsEarned) {
  const TypeCase& c = GetParam();
  matchtest::MatchDir dir;
  ASSERT_TRUE(dir.ok());
  // This short run exists only to create the record files. Without it there would be no rows to
  // read as the state before the real match.
  ASSERT_EQ(Harness("--type 4 --max-ms 100").status, 0);  // makes the records
  const std::vector<PlayerProfile> before = matchtest::ProfileRows(dir.File("player.rec"));
  HarnessRun r = Harness("--type " + std::to_string(c.type) + " " + c.args + " --seed 11");
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(r.Value("loaded"), "1") << r.out;

  // The row of the game type.
  const GameTypeRow& row = kGameTypeRows[c.type];
  // The expected limits come from the same table the game uses, so a changed row needs no change
  // here.
  EXPECT_EQ(r.Value("limits"), "time " + std::to_string(row.timeLimit) + " score " + std::to_string(row.scoreLimit));
  const std::string params = r.Value("level");
  EXPECT_NE(params.find(" mode " + std::to_string(row.mode)), std::string::npos) << params;
  if (c.type == GameTypeArcade) {
    EXPECT_NE(params.find(" ammo 120 "), std::string::npos) << params;
  }

  const std::vector<HarnessSlot> slots = r.Slots();
  ASSERT_EQ(slots.size(), 8u) << r.out;
  const std::string end = r.Value("end_text");
  const long over = std::stol(r.Value("game_over_ms"));
  ASSERT_GT(over, 0) << r.out;
  int red = -1, blue = -1;
  // Both numbers must be read. With fewer, the -1 starting values would reach the comparisons
  // below.
  ASSERT_EQ(std::sscanf(r.Value("scores").c_str(), "red %d blue %d", &red, &blue), 2) << r.out;
  if (end == kTimeUp) {
    // The length must be exact, not just close: a limit of 10 minutes would have to give 600000 -
    // 980 = 599020 ms.
    EXPECT_EQ(over - std::stol(r.Value("clock_start_ms")), row.timeLimit * 60000L - 980) << r.out;
  } else if (row.mode == ModeFreeForAll) {
    const HarnessSlot* best = Best(slots);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(PlayerWinTexts(best->name).count(end), 1u) << end << "\n" << r.out;
    // At least the limit, not equal to it: a slot can pass the limit in hits while another still
    // ranks above it.
    EXPECT_GE(best->hits, row.scoreLimit);
  } else if (end == kBlueWins) {
    // Nothing is asked of red here, because blue also wins when both teams reach the limit
    // together. A red win therefore requires blue to be below it.
    EXPECT_GE(blue, row.scoreLimit) << r.out;
  } else {
    EXPECT_EQ(end, kRedWins) << r.out;
    EXPECT_GE(red, row.scoreLimit) << r.out;
    EXPECT_LT(blue, row.scoreLimit) << r.out;
  }
  if (row.mode == ModeFreeForAll) {
    EXPECT_EQ(red + blue, 0);
  }
  // Compares the profile rows from before and after the match with what the slots earned. An empty
  // result means that nothing differs.
  EXPECT_EQ(matchtest::RecordMismatches(before, matchtest::ProfileRows(dir.File("player.rec")), slots), "");
}

INSTANTIATE_TEST_SUITE_P(GameTypes, WholeMatch,
                         ::testing::Values(TypeCase{GameTypeArcade, ""},
                                           TypeCase{GameTypeCaptureTheFlag, "--arena 0 --player 3 --rifle 2"},
                                           TypeCase{GameTypeAssassins, "--arena 1 --player 5 --rifle 4"},
                                           TypeCase{GameTypeDefenceAndAttack, "--arena 0 --player 7 --rifle 1"},
                                           TypeCase{GameTypeFreeForAll, "--arena 2 --player 2 --rifle 6"}));

TEST(WholeMatch, AnArcadeMatchPlaysTheSameTwiceWithTheSameSeeds) {
  std::string outs[2];
  // Each run gets a directory of its own, so the records written by the first cannot influence the
  // second.
  for (std::string& out : outs) {
    matchtest::MatchDir dir;
    ASSERT_TRUE(dir.ok());
    HarnessRun r = Harness("--type 0 --seed 23");
    ASSERT_EQ(r.status, 0) << r.out;
    // Two runs that both stopped early could also print the same, so each must first show that it
    // reached an end.
    ASSERT_NE(r.Value("end_text"), "") << r.out;
    out = r.out;
  }
  // The whole output is compared, so times, scores and slots must all repeat, not just the winner.
  EXPECT_EQ(outs[0], outs[1]);
}

}  // namespace
#endif
