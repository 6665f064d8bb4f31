#include <gtest/gtest.h>

#include "platform/image.h"
#include "tests/support/child_process.h"
#include "tests/winobj/library_fixture.h"
#include "winobj/bitmap.h"
#include "winobj/bitmap_font.h"
#include "winobj/library.h"
#include "winobj/pieces.h"
#include "winobj/splash.h"

namespace {

// Every object of the library before any WObjectApp: status 2, no window.
TEST(UninitialisedChild, EveryObjectReportsNoLibrary) {
  if (!testsupport::ChildRun()) GTEST_SKIP() << "run in a fresh process";
  ASSERT_FALSE(LibraryInitialised());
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
  EXPECT_EQ(host::WindowCount(), windows);
}

TEST(Uninitialised, ObjectsBeforeTheAppReportStatusTwo) {
  EXPECT_EQ(testsupport::RunTestInChild("UninitialisedChild.EveryObjectReportsNoLibrary", {}), 0);
}

}  // namespace
