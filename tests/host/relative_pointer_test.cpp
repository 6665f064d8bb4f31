#include <gtest/gtest.h>

#include "host/messages.h"
#include "host/sdl_input.h"

namespace {

TEST(RelativePointer, PlacingThePointerReportsItsNewPlaceOnce) {
  host::ClearMessages();
  host::SetRelativePointer(true);
  EXPECT_TRUE(host::RelativePointer());
  host::SetCursorPosition(320, 240);
  host::Message m;
  ASSERT_TRUE(host::Take(m));
  EXPECT_EQ(m.id, host::kMsgMouseMove);
  EXPECT_EQ(m.x, 320);
  EXPECT_EQ(m.y, 240);
  // Already there: nothing more to report.
  host::SetCursorPosition(320, 240);
  EXPECT_FALSE(host::Take(m));
  host::SetCursorPosition(100, 50);
  ASSERT_TRUE(host::Take(m));
  EXPECT_EQ(m.x, 100);
  EXPECT_EQ(m.y, 50);
  host::SetRelativePointer(false);
  EXPECT_FALSE(host::RelativePointer());
  // Outside a match placing the pointer posts nothing (the window reports).
  host::SetCursorPosition(10, 10);
  EXPECT_FALSE(host::Take(m));
  host::ClearMessages();
}

}  // namespace
