// The helper thread runs each posted job once, hands back its result and
// what it wrote, and starts again after being stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "renderer/gl/helper_thread.h"

namespace glr::test {
namespace {

struct Count {
  int value = 0;
  mutable int runs = 0;
};

bool Odd(const void* arg) {
  const auto* c = static_cast<const Count*>(arg);
  ++c->runs;
  return c->value % 2 != 0;
}

TEST(HelperThreadTest, RunsEachPostedJobOnceAndHandsBackItsResult) {
  HelperThread helper;
  Count c;
  for (int i = 0; i < 2000; ++i) {
    c.value = i;
    ASSERT_TRUE(helper.Post(Odd, &c));
    EXPECT_EQ(helper.Wait(), i % 2 != 0) << i;
    // Now and then the helper has gone to sleep before the next job.
    if (i % 500 == 499) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(c.runs, 2000);
}

TEST(HelperThreadTest, StartsAgainAfterBeingStopped) {
  HelperThread helper;
  Count c{1, 0};
  helper.Stop();  // nothing started yet
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(helper.Post(Odd, &c));
    EXPECT_TRUE(helper.Wait());
    helper.Stop();
  }
  EXPECT_EQ(c.runs, 3);
}

}  // namespace
}  // namespace glr::test
