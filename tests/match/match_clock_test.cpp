/*
 * Checks the match clock, the defence clock and the centre countdown with hand-picked
 * milliseconds, so no manual clock is installed. The two clock functions turn elapsed time into a
 * text and a time-up flag. The centre countdown keeps its state between calls, so its steps depend
 * on their order.
 */
#include "game/match/match_clock.h"

#include <gtest/gtest.h>

#include <string>

#include "game/match/centre_lines.h"

namespace {

// The seconds left are 1200 - 1 - ms / 1000: 1198999 ms gives 1, and 1199000 gives 0, which is
// time up. Negative time reads like 0.
TEST(MatchClock, TwentyMinutesRunDownToZeroAtTheLastSecond) {
  const struct {
    int ms;
    const char* text;
    int timeUp;
  } cases[] = {{0, "19:59", 0},       {999, "19:59", 0},      {1000, "19:58", 0},
               {60000, "18:59", 0},   {1198999, "00:01", 0},  {1199000, "00:00", 1},
               {1500000, "00:00", 1}, {-5000, "19:59", 0}};
  for (const auto& c : cases) {
    char text[kClockTextSize];
    // Starts at -1 so that a flag left unwritten cannot pass for 0.
    std::int32_t up = -1;
    MatchClockText(c.ms, 20, text, &up);
    EXPECT_EQ(std::string(text), c.text) << c.ms;
    EXPECT_EQ(up, c.timeUp) << c.ms;
  }
  char text[kClockTextSize];
  std::int32_t up = 0;
  MatchClockText(58999, 1, text, &up);
  EXPECT_EQ(up, 0);
  MatchClockText(59000, 1, text, &up);
  EXPECT_EQ(up, 1);
}

TEST(DefenceClock, FiveMinutesFromFourFiftyNineToZero) {
  const struct {
    int ms;
    const char* text;
    int up;
  } cases[] = {{0, "4:59", 0}, {61000, "3:58", 0}, {298999, "0:01", 0}, {299000, "0:00", 1},
               {400000, "0:00", 1}};
  for (const auto& c : cases) {
    char text[kClockTextSize];
    std::int32_t up = -1;
    DefenceClockText(c.ms, text, &up);
    EXPECT_EQ(std::string(text), c.text) << c.ms;
    EXPECT_EQ(up, c.up) << c.ms;
  }
}

TEST(CentreLines, MessageHeldWhileTheCountdownStepsOncePerSecond) {
  ShowCentreMessage("X", 2);
  EXPECT_STREQ(CentreLine(1), "X");
  StepCentreCountdown(5000);
  EXPECT_EQ(CentreCountdown(), 1);
  StepCentreCountdown(6000);  // exactly 1000 ms: not yet
  EXPECT_EQ(CentreCountdown(), 1);
  // 1001 ms after the step at 5000, so 1 becomes 0; 7002 is another 1001 ms on and gives -1.
  StepCentreCountdown(6001);
  StepCentreCountdown(7002);
  EXPECT_EQ(CentreCountdown(), -1);
  StepCentreCountdown(9000);  // idle stays idle
  EXPECT_EQ(CentreCountdown(), -1);
  SetCentreLine(1, "");
}

}  // namespace
