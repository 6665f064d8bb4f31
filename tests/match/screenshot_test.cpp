/*
 * Checks how a time becomes a screenshot's file name, and that taking one grabs a frame, writes it
 * to disk and releases it. A recording device stands in for the screen and counts the calls.
 */
#include "game/match/screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/image.h"
#include "tests/match/match_data.h"
#include "tests/match/screenshot_name.h"
#include "tests/support/recording_device.h"

namespace {

TEST(ScreenshotName, TwoDigitFieldsAndTheYearsLastTwoDigits) {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 are written as 26 and 01.
  t.tm_year = 126;  // 2026
  t.tm_mon = 0;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 8;
  t.tm_sec = 9;
  EXPECT_EQ(ScreenshotName(t, "sx", "jpg"), "sx260105070809.jpg");
  t.tm_year = 100;  // 2000
  EXPECT_EQ(ScreenshotName(t, "sx", "jpg"), "sx000105070809.jpg");
  t.tm_year = 99;   // 1999
  EXPECT_EQ(ScreenshotName(t, "sx", "jpg"), "sx990105070809.jpg");
  t.tm_year = 205;  // 2105
  EXPECT_EQ(ScreenshotName(t, "sx", "jpg").substr(2, 2), "05");
}

TEST(TakeScreenshot, SavesTheGrabbedFrameAsJpegAndGivesItBack) {
  matchtest::MatchDir dir;
  ASSERT_TRUE(dir.ok());
  RecordingDevice device;
  TakeScreenshot(&device, "sx", "jpg");
  EXPECT_EQ(device.Count("GrabFrame"), 1);
  EXPECT_EQ(device.Count("ReleaseFrame"), 1);
  int shots = 0;
  // The name holds the time of the shot, so the file is found by its pattern, not by a fixed name.
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    const std::string name = e.path().filename().string();
    if (!matchtest::IsScreenshotName(name)) continue;
    ++shots;
    Image image;
    ASSERT_EQ(image.Load(name.c_str()), 1);
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 480);
  }
  EXPECT_EQ(shots, 1);
}

}  // namespace
