/*
 * Tests reading the desktop's size and pixels, first through a seam that supplies both, then in a
 * child process without a display.
 */
#include <gtest/gtest.h>

#include "host/desktop.h"
#include "host/surface.h"
#include "tests/support/child_process.h"

namespace {

std::uint32_t Diagonal(int x, int y) {
  return host::PackRgb(std::uint8_t(x), std::uint8_t(y), std::uint8_t(x + y));
}

TEST(Desktop, SeamGivesSizeAndPixelsOutsideIsBlack) {
  host::InstallDesktopSeam(20, 10, Diagonal);
  int w = 0, h = 0;
  host::GetDesktopSize(w, h);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 10);
  host::Surface grab(4, 3);
  // The fill makes sure that black pixels were written by the grab and not merely left over.
  grab.Fill(0, 0, 4, 3, 9, 9, 9);
  // Of columns 18 to 21 and rows 8 to 10, just 18, 19 and 8, 9 lie on the 20 by 10 desktop.
  host::GrabDesktop(18, 8, grab);
  EXPECT_EQ(grab.GetPixel(0, 0), Diagonal(18, 8));
  EXPECT_EQ(grab.GetPixel(1, 1), Diagonal(19, 9));
  EXPECT_EQ(grab.GetPixel(2, 0), 0u);
  EXPECT_EQ(grab.GetPixel(0, 2), 0u);
  host::RemoveDesktopSeam();
}

TEST(DesktopChild, WithoutADisplayTheGrabIsBlack) {
  if (!testsupport::ChildRun()) GTEST_SKIP() << "run without DISPLAY by its parent";
  host::Surface grab(5, 5);
  grab.Fill(0, 0, 5, 5, 200, 100, 50);
  host::GrabDesktop(0, 0, grab);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(grab.GetPixel(x, y), 0u);
  int w = 0, h = 0;
  host::GetDesktopSize(w, h);
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
}

TEST(Desktop, NoDisplayMeansBlack) {
  // DISPLAY is changed for the child alone; the child test skips itself in an ordinary run.
  EXPECT_EQ(testsupport::RunTestInChild("DesktopChild.WithoutADisplayTheGrabIsBlack",
                                        {{"DISPLAY", ""}}),
            0);
}

}  // namespace
