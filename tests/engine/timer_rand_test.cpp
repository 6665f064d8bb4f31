/*
 * Checks the millisecond clock, its running average and the random number sequence. The
 * ManualClock fixture replaces the real clock with one that the test moves, so readings are exact,
 * while the plain CpuTimer test uses the real clock and can only check bounds.
 */
#include <gtest/gtest.h>

#include "engine/rand.h"
#include "engine/timer.h"
#include "host/clock.h"

namespace {

class ManualClock : public testing::Test {
 protected:
  void SetUp() override { host::InstallManualClock(0); }
  void TearDown() override { host::RemoveManualClock(); }
};

TEST_F(ManualClock, TimerMsFollowsTheClock) {
  EXPECT_EQ(TimerMs(), 0u);
  host::AdvanceManualClock(1234);
  EXPECT_EQ(TimerMs(), 1234u);
  // Wraps at 2^32 milliseconds, like the tick count.
  host::AdvanceManualClock(0x100000000ull);
  EXPECT_EQ(TimerMs(), 1234u);
}

TEST_F(ManualClock, HistoryAveragesTheLastEightReadings) {
  CpuTimer timer;
  host::AdvanceManualClock(500);
  timer.FillHistory();
  EXPECT_EQ(timer.AverageHistory(), 500);

  host::InstallManualClock(0);
  timer.FillHistory();
  host::AdvanceManualClock(8);
  // AverageHistory stores a fresh reading before it averages, so calling it changes the result: 8
  // / 8 = 1 here, then 24 / 8 = 3.
  EXPECT_EQ(timer.AverageHistory(), 1);  // 0 x 7 and 8
  host::AdvanceManualClock(8);
  EXPECT_EQ(timer.AverageHistory(), 3);  // 0 x 6, 8 and 16
  // Eight readings at an unmoved clock push out all older ones.
  for (int i = 0; i < 8; ++i) timer.AverageHistory();
  EXPECT_EQ(timer.AverageHistory(), 16);
}

TEST(CpuTimer, RealClockStartsAtZeroAndNeverGoesBack) {
  CpuTimer timer;
  const std::uint32_t a = timer.Ms();
  EXPECT_LT(a, 1000u);
  EXPECT_LE(a, timer.Ms());
}

TEST(Rand, SequenceFromStateZero) {
  SeedRand(0);
  EXPECT_EQ(Rand(), 38);
  EXPECT_EQ(Rand(), 7719);
  EXPECT_EQ(Rand(), 21238);
  for (int i = 0; i < 1000; ++i) {
    const int r = Rand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
  }
}

}  // namespace
