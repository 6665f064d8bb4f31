/*
 * Runs WaitSeconds against a hand-installed clock and an emptied message queue, so elapsed time
 * and fetched messages can be checked exactly.
 */
#include "frontend/wait_seconds.h"

#include <gtest/gtest.h>

#include "engine/timer.h"
#include "host/clock.h"
#include "host/messages.h"

namespace {

class StartWait : public ::testing::Test {
 protected:
  void SetUp() override {
    host::InstallManualClock(5000);
    host::ClearMessages();
  }
  void TearDown() override {
    host::ClearMessages();
    host::RemoveManualClock();
  }
};

TEST_F(StartWait, WaitsTheSecondsOut) {
  const std::uint32_t start = TimerMs();
  WaitSeconds(2);
  // The unsigned difference stays right even if the millisecond counter wraps. Exactly 2000 would
  // fail: the wait must run past the full two seconds.
  EXPECT_GT(TimerMs() - start, 2000u);
  EXPECT_LT(TimerMs() - start, 2010u);
}

TEST_F(StartWait, FetchesWaitingMessagesAndEndsAtAQuit) {
  host::Message m;
  for (int i = 0; i < 12; ++i) host::Post(nullptr, host::kMsgUser + 1, 0, 0);
  host::PostQuit(0);
  // Posted behind the quit, so it must still be queued afterwards.
  host::Post(nullptr, host::kMsgUser + 2, 0, 0);
  const std::uint32_t start = TimerMs();
  WaitSeconds(2);
  EXPECT_LT(TimerMs() - start, 10u) << "the quit message ends the wait at once";
  ASSERT_TRUE(host::Take(m));
  EXPECT_EQ(m.id, host::kMsgUser + 2u) << "everything before the quit was fetched";
}

}  // namespace
