/*
 * Tests the clock that tests can steer, the loading of shared modules, the program's own path and
 * the 15-bit random numbers.
 */
#include <gtest/gtest.h>

#include "host/clock.h"
#include "host/module.h"
#include "host/rand15.h"

TEST(Clock, ManualClockMovesOnlyWhenTold) {
  host::InstallManualClock(1000);
  EXPECT_EQ(host::TickMs(), 1000u);
  host::SleepMs(250);  // advances instead of sleeping
  EXPECT_EQ(host::TickMs(), 1250u);
  host::AdvanceManualClock(5);
  // The counter runs in nanoseconds: 1000 + 250 + 5 = 1255 ms, times a million.
  EXPECT_EQ(host::CounterNow(), 1255ull * 1000000ull);
  host::RemoveManualClock();
  std::uint64_t a = host::CounterNow();
  EXPECT_LE(a, host::CounterNow());
}

TEST(Module, LoadsBySystemRulesAndReportsFailures) {
  host::Module* m = host::LoadModule("libm.so.6");
  ASSERT_NE(m, nullptr) << host::ModuleError();
  auto cosine = reinterpret_cast<double (*)(double)>(host::ModuleExport(m, "cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(host::ModuleExport(m, "no_such_export"), nullptr);
  host::FreeModule(m);
  EXPECT_EQ(host::LoadModule("no-such-module.so"), nullptr);
  EXPECT_FALSE(host::ModuleError().empty());
  EXPECT_EQ(host::LoadModule(""), nullptr);
}

TEST(Module, ProgramPathIsCutSafely) {
  std::string path = host::ProgramPath();
  ASSERT_FALSE(path.empty());
  // The directory keeps its final slash, so /a/b gives /a/.
  EXPECT_EQ(host::ProgramDirectory(), path.substr(0, path.rfind('/') + 1));
  char small[5];
  // Five bytes hold four characters and the terminator, which the returned length leaves out.
  EXPECT_EQ(host::ProgramPathInto(small, sizeof small), 4u);
  EXPECT_EQ(std::string(small), path.substr(0, 4));
}

TEST(Rand15, FollowsTheClassicSequence) {
  // The numbers fit the step s * 214013 + 2531011 with bits 16 to 30 as output: from 0, 2531011 >>
  // 16 = 38.
  host::Lcg15 g{0};
  EXPECT_EQ(g.Next(), 38);
  EXPECT_EQ(g.Next(), 7719);
  EXPECT_EQ(g.Next(), 21238);
  host::SeedRand15(1);
  EXPECT_EQ(host::Rand15(), 41);  // the C runtime's first rand() after srand(1)
}
