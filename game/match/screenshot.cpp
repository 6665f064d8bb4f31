/*
 * Builds a file name from the local time down to the second and saves the device's grabbed frame
 * under it. Two shots with the same prefix and extension within one second get the same name.
 */
#include "game/match/screenshot.h"

#include <cstdio>

#include "engine/render_device.h"
#include "platform/image.h"

namespace {
constexpr int kFrameFormat24 = 3;
}  // namespace

std::string ScreenshotName(const std::tm& local, const char* prefix, const char* extension) {
  // tm_year counts from 1900: 2024 arrives as 124 and becomes 24, 1999 stays 99.
  int year = local.tm_year;
  if (year > 99) year -= 100;
  year %= 100;  // two digits also past 2099
  char name[96];
  std::snprintf(name, sizeof name, "%s%02d%02d%02d%02d%02d%02d.%s", prefix ? prefix : "", year,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                extension ? extension : "");
  return name;
}

void TakeScreenshot(RenderDevice* device, const char* prefix, const char* extension) {
  if (device == nullptr) return;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string name = ScreenshotName(local, prefix, extension);
  Image* frame = device->GrabFrame(kFrameFormat24);
  if (frame != nullptr) frame->Save(name.c_str());
  // Runs after the save, which still reads the frame, and also when the grab gave null.
  device->ReleaseFrame();
}
