// Pictures, a recording parent window and a message pump for the widget tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "host/clock.h"
#include "host/messages.h"
#include "host/windows.h"
#include "platform/image.h"
#include "tests/support/child_process.h"
#include "tests/winobj/library_fixture.h"
#include "winobj/wobject_app.h"

namespace winobj_test {

struct Posted {
  std::uint32_t id;
  std::uintptr_t wparam;
  std::intptr_t lparam;
};

class WidgetTest : public ::testing::Test {
 public:
  // Where the recording parent's procedure writes (the running test's list).
  static std::vector<Posted>* seen;

 protected:
  void SetUp() override;
  void TearDown() override;
  // A solid picture of one red level (green 0, blue 0) and alpha 0.
  Image* Picture(int w, int h, std::uint8_t red, int format = IMG_ARGB8888);
  // Dispatches everything waiting.
  static void Pump();
  static std::intptr_t Point(int x, int y) { return std::intptr_t(y) << 16 | std::uint16_t(x); }
  // The messages of id that reached the parent.
  std::vector<Posted> Seen(std::uint32_t id) const;
  static std::uint8_t RedAt(host::Window* window, int x, int y);

  host::Window* parent = nullptr;

 private:
  std::vector<std::unique_ptr<Image>> images_;
  std::vector<Posted> seen_;
};

}  // namespace winobj_test
