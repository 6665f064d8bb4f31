/*
 * Checks that library objects constructed before the library is initialised report the no-library
 * status and make no window. Initialisation belongs to the whole process and other tests bring it
 * about, so the checks need a process of their own: the second test starts the first one in a
 * child, and in an ordinary run the first skips itself.
 */
#include <gtest/gtest.h>

#include "platform/image.h"
#include "tests/support/child_process.h"
#include "tests/winobj/library_fixture.h"
#include "winobj/bitmap.h"
#include "winobj/bitmap_font.h"
#include "winobj/library.h"
#include "winobj/icon.h"
#include "winobj/list_view.h"
#include "winobj/pieces.h"
#include "winobj/popup.h"
#include "winobj/scroll_view.h"
#include "winobj/splash.h"

namespace {

// Every object of the library before any WObjectApp: status 2, no window.
TEST(UninitialisedChild, EveryObjectReportsNoLibrary) {
  if (!testsupport::ChildRun()) GTEST_SKIP() << "run in a fresh process";
  ASSERT_FALSE(LibraryInitialised());
  // With usable pictures, the no-library status cannot be confused with the failure for bad input.
  Image colour(4, 4, IMG_RGB888);
  Image alpha(4, 4, IMG_GRAY8);
  const int windows = host::WindowCount();
  EXPECT_EQ(WObjectSplash(&colour, &alpha).status, kWObjectNoLibrary);
  EXPECT_EQ(WObjectBitmap(&colour).status, kWObjectNoLibrary);
  EXPECT_EQ(WObjectStripV(&colour, &colour).status, kWObjectNoLibrary);
  EXPECT_EQ(WObjectStripH(&colour, &colour).status, kWObjectNoLibrary);
  EXPECT_EQ(WObjectStrip4(&colour, &colour, &colour, &colour).status, kWObjectNoLibrary);
  EXPECT_EQ(WObjectFrame9(&colour, &colour, &colour, &colour, &colour, &colour, &colour, &colour)
                .status,
            kWObjectNoLibrary);
  EXPECT_EQ(WObjectBitmapFont(&colour, "A", 0, 0).status, kWObjectNoLibrary);
  // Points at an image, not a window, so a constructor must stop at the missing library before it
  // touches the handle.
  host::Window* fakeWindow = reinterpret_cast<host::Window*>(&colour);  // never used
  int pointer = 0;
  EXPECT_EQ(WObjectIcon({&colour}, fakeWindow, fakeWindow, 0x401, 0, 0, 4, 4, nullptr).status,
            kWObjectNoLibrary);
  WObjectBitmapFont font(&colour, "A", 0, 0);
  EXPECT_EQ(WObjectListView(0, 0, fakeWindow, &pointer, &pointer, 0, 0, 4, 4, &font).status,
            kWObjectNoLibrary);
  EXPECT_EQ(WObjectListItem(&colour, nullptr, nullptr, nullptr).status, kWObjectNoLibrary);
  ScrollPictures scroll;
  scroll.up.normal = scroll.down.normal = scroll.track = &colour;
  scroll.thumb[0] = {&colour, &colour, nullptr};
  EXPECT_EQ(WObjectScrollV(scroll, fakeWindow, fakeWindow, Rect(0, 0, 4, 20), {}).status,
            kWObjectNoLibrary);
  EXPECT_EQ(WObjectPopup(new WObjectStripV(&colour, &colour)).status, kWObjectNoLibrary);
  EXPECT_EQ(host::WindowCount(), windows);
}

TEST(Uninitialised, ObjectsBeforeTheAppReportStatusTwo) {
  // The string repeats the suite and test name above and has to change with them.
  EXPECT_EQ(testsupport::RunTestInChild("UninitialisedChild.EveryObjectReportsNoLibrary", {}), 0);
}

}  // namespace
