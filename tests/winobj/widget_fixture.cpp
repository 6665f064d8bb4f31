/*
 * Gives a widget test an empty message queue, a clock moved by hand and a parent window that logs
 * what reaches it. The window procedure is a plain function, so it finds the running test's list
 * through a static pointer that is set in SetUp and cleared in TearDown.
 */
#include "tests/winobj/widget_fixture.h"

#include "host/surface.h"

namespace winobj_test {

std::vector<Posted>* WidgetTest::seen = nullptr;

namespace {
std::intptr_t Recorder(host::Window* w, std::uint32_t id, std::uintptr_t wp, std::intptr_t lp) {
  if (WidgetTest::seen != nullptr) WidgetTest::seen->push_back({id, wp, lp});
  return host::DefaultWindowProc(w, id, wp, lp);
}
}  // namespace

void WidgetTest::SetUp() {
  ASSERT_EQ(Library().status, kWObjectOk);
  host::RegisterWindowClass("WidgetTestParent", Recorder);
  host::ClearMessages();
  host::InstallManualClock(5000);
  seen = &seen_;
  host::WindowSpec spec;
  spec.className = "WidgetTestParent";
  spec.style = host::kStylePopup;
  spec.x = 100;
  spec.y = 50;
  spec.width = 300;
  spec.height = 200;
  parent = host::MakeWindow(spec);
  ASSERT_NE(parent, nullptr);
}

void WidgetTest::TearDown() {
  host::DestroyWindow(parent);
  // Cleared only after the window is gone, so messages sent during its destruction still have a
  // list to go to.
  seen = nullptr;
  host::ClearMessages();
  host::RemoveManualClock();
}

Image* WidgetTest::Picture(int w, int h, std::uint8_t red, int format) {
  images_.push_back(std::make_unique<Image>(w, h, format));
  Image* image = images_.back().get();
  const int bpp = BytesPerPixel(format);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image->pixels[y * image->pitch + bpp * x + 2] = red;
  return image;
}

void WidgetTest::Pump() {
  // Runs until the queue is empty, so messages posted by a handler are dispatched as well.
  host::Message m;
  while (host::Take(m)) host::Dispatch(m);
}

std::vector<Posted> WidgetTest::Seen(std::uint32_t id) const {
  std::vector<Posted> out;
  for (const Posted& p : seen_)
    if (p.id == id) out.push_back(p);
  return out;
}

std::uint8_t WidgetTest::RedAt(host::Window* window, int x, int y) {
  return std::uint8_t(host::WindowSurface(window)->GetPixel(x, y) & 0xFF);
}

}  // namespace winobj_test
