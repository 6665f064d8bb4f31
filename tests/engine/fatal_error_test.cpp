#include "engine/fatal_error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct Goodbye {
  ~Goodbye() { std::fputs("static destructor ran\n", stdout); }
};

// Runs in the death test's child only: a static object whose destructor must
// run when FatalError ends the process.
[[noreturn]] void DieWithStatic(const char* name) {
  static Goodbye goodbye;
  FatalError("VORN: File \"%s\" not found.", name);
}

TEST(FatalErrorDeathTest, PrintsTextAndNewlineThenExitsOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::freopen("/dev/stderr", "w", stdout);  // death tests read stderr
        DieWithStatic("a.tga");
      },
      testing::ExitedWithCode(1), "^VORN: File \"a.tga\" not found.\nstatic destructor ran\n$");
}

TEST(FatalErrorDeathTest, CutsLongMessagesTo255Bytes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string longText(1000, 'x');
  EXPECT_EXIT(
      {
        std::freopen("/dev/stderr", "w", stdout);
        FatalError("%s", longText.c_str());
      },
      testing::ExitedWithCode(1), "^x{255}\n$");
}

}  // namespace
