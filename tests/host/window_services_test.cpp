/*
 * Checks the window services of the host layer: user data, mouse capture, timers, repainting,
 * coordinates, cursors and pump pollers. Windows made by the fixture share one class whose
 * procedure notes incoming messages in a file-wide list and then hands them to the default
 * procedure. Time comes from a manual clock, so a test advances it, pumps the queue and then reads
 * the list. Queue, clock and list outlive a single test, which is why SetUp resets them before any
 * window exists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/clock.h"
#include "host/messages.h"
#include "host/surface.h"
#include "host/windows.h"

namespace {

struct Seen {
  std::uint32_t id;
  std::uintptr_t wparam;
};
// Lives at file scope because Recorder is a plain function and has no fixture object to write to.
std::vector<Seen> g_seen;

std::intptr_t Recorder(host::Window* w, std::uint32_t id, std::uintptr_t wp, std::intptr_t lp) {
  // Creation and destruction are left out so that a newly made window starts with an empty list;
  // the repaint test relies on finding exactly two entries.
  if (id != host::kMsgCreate && id != host::kMsgDestroy) g_seen.push_back({id, wp});
  return host::DefaultWindowProc(w, id, wp, lp);
}

class WindowServices : public ::testing::Test {
 protected:
  void SetUp() override {
    host::RegisterWindowClass("ServicesTest", Recorder);
    // A message still queued from an earlier test would otherwise be dispatched by this test's
    // first Pump.
    host::ClearMessages();
    host::InstallManualClock(1000);
    g_seen.clear();
  }
  void TearDown() override {
    host::ClearMessages();
    host::RemoveManualClock();
  }
  // TearDown destroys no windows, so a test that calls this ends its own window or the top of its
  // window tree.
  host::Window* Make(int x, int y, int w, int h, host::Window* parent = nullptr,
                     std::uint32_t style = 0) {
    host::WindowSpec spec;
    spec.className = "ServicesTest";
    spec.x = x;
    spec.y = y;
    spec.width = w;
    spec.height = h;
    spec.parent = parent;
    spec.style = style;
    return host::MakeWindow(spec);
  }
  // Pumps like the program's loops: take and dispatch what waits.
  static void Pump() {
    host::Message m;
    while (host::Take(m)) host::Dispatch(m);
  }
  static int TimerTicks() {
    int n = 0;
    // The comparison adds 1 for a timer message and 0 for another one.
    for (const Seen& s : g_seen) n += s.id == host::kMsgTimer;
    return n;
  }
};

TEST_F(WindowServices, UserDataAndCaptureEndWithTheWindow) {
  host::Window* w = Make(0, 0, 4, 4);
  EXPECT_EQ(host::GetWindowUserData(w), 0);
  EXPECT_EQ(host::SetWindowUserData(w, 77), 0);
  // The setter returns the value it replaces: 0 at first, then 77.
  EXPECT_EQ(host::SetWindowUserData(w, 78), 77);
  EXPECT_EQ(host::GetWindowUserData(w), 78);
  EXPECT_EQ(host::SetCapture(w), nullptr);
  EXPECT_EQ(host::GetCapture(), w);
  host::DestroyWindow(w);
  EXPECT_EQ(host::GetCapture(), nullptr);
  // The window is gone, so the pointer serves only as a key, and the lookups are expected to
  // answer 0 or null for it.
  EXPECT_EQ(host::GetWindowUserData(w), 0);
  EXPECT_EQ(host::WindowSurface(w), nullptr);
}

TEST_F(WindowServices, TimersFollowTheHostClock) {
  host::Window* w = Make(0, 0, 4, 4);
  // Zero is the failure result, so it cannot be a timer id; a timer without a window is refused
  // the same way.
  EXPECT_EQ(host::SetTimer(w, 0, 10), 0u);
  EXPECT_EQ(host::SetTimer(nullptr, 1, 10), 0u);
  ASSERT_EQ(host::SetTimer(w, 5, 10), 5u);
  Pump();
  EXPECT_EQ(TimerTicks(), 0);
  host::AdvanceManualClock(9);
  Pump();
  EXPECT_EQ(TimerTicks(), 0);
  // The timer was set at 1000 with a period of 10: at 1009 nothing is due, at 1010 the first tick
  // is.
  host::AdvanceManualClock(1);
  Pump();
  ASSERT_EQ(TimerTicks(), 1);
  EXPECT_EQ(g_seen.back().wparam, 5u);
  // A long stall gives one tick, not a burst.
  host::AdvanceManualClock(100);
  Pump();
  EXPECT_EQ(TimerTicks(), 2);
  // Setting the id again restarts it.
  host::AdvanceManualClock(5);
  host::SetTimer(w, 5, 10);
  // Ten ms have now passed since the last tick but only five since the restart, so no tick may
  // come.
  host::AdvanceManualClock(5);
  Pump();
  EXPECT_EQ(TimerTicks(), 2);
  EXPECT_TRUE(host::KillTimer(w, 5));
  EXPECT_FALSE(host::KillTimer(w, 5));
  host::AdvanceManualClock(50);
  Pump();
  EXPECT_EQ(TimerTicks(), 2);
  // Left running on purpose: destroying the window has to remove its timers.
  host::SetTimer(w, 6, 1);
  host::DestroyWindow(w);
  EXPECT_EQ(host::TimerCount(), 0);
}

TEST_F(WindowServices, RepaintErasesIntoTheClientSurfaceThenPaints) {
  host::Window* w = Make(0, 0, 6, 3);
  host::Surface* surface = host::WindowSurface(w);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->Width(), 6);
  EXPECT_EQ(surface->Height(), 3);
  host::RepaintWindow(w);
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].id, host::kMsgEraseBackground);
  EXPECT_EQ(g_seen[0].wparam, reinterpret_cast<std::uintptr_t>(surface));
  EXPECT_EQ(g_seen[1].id, host::kMsgPaint);
  g_seen.clear();
  // The size goes from 6x3 to 8x2. The surface must stay the same object, since callers may hold
  // the pointer, and the final true asks for a repaint, which gives two messages again.
  host::MoveWindow(w, 1, 1, 8, 2, true);
  EXPECT_EQ(host::WindowSurface(w), surface);
  EXPECT_EQ(surface->Width(), 8);
  EXPECT_EQ(g_seen.size(), 2u);
  // The same rectangle without the repaint flag adds no message, so the count stays at 2.
  host::MoveWindow(w, 1, 1, 8, 2);
  EXPECT_EQ(g_seen.size(), 2u);
  host::DestroyWindow(w);
}

TEST_F(WindowServices, ChildPositionsAddUpToTheScreen) {
  host::Window* top = Make(100, 50, 80, 80, nullptr, host::kStylePopup);
  host::Window* child = Make(10, 20, 30, 30, top, host::kStyleChild);
  host::Window* grandchild = Make(1, 2, 5, 5, child, host::kStyleChild);
  // An owned pop-up keeps screen coordinates whatever its owner.
  host::Window* owned = Make(300, 200, 5, 5, child, host::kStylePopup | host::kStyleChild);
  int x = 3, y = 4;
  // Each level adds its offset: x = 3 + 1 + 10 + 100 = 114 and y = 4 + 2 + 20 + 50 = 76.
  host::ClientToScreen(grandchild, x, y);
  EXPECT_EQ(x, 114);
  EXPECT_EQ(y, 76);
  host::ScreenToClient(grandchild, x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  x = y = 0;
  // Adding the owner's chain would give x = 300 + 10 + 100 = 410; the pop-up style wins although
  // the child style is set too.
  host::ClientToScreen(owned, x, y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);
  host::DestroyWindow(top);
}

TEST_F(WindowServices, CursorsByShapeAndClass) {
  const host::Cursor* arrow = host::StandardCursor(host::CursorShape::Arrow);
  EXPECT_EQ(arrow, host::StandardCursor(host::CursorShape::Arrow));
  EXPECT_NE(arrow, host::StandardCursor(host::CursorShape::Hand));
  const host::Cursor* before = host::SetCursor(arrow);
  EXPECT_EQ(host::CurrentCursor(), arrow);
  // Puts the earlier cursor back, as the current one is shared by the whole process.
  EXPECT_EQ(host::SetCursor(before), arrow);
  EXPECT_EQ(host::ClassCursor("NoSuchClass"), nullptr);
  host::SetClassCursor("ServicesTest", arrow);
  EXPECT_EQ(host::ClassCursor("ServicesTest"), arrow);
}

TEST_F(WindowServices, PollersRunInEveryPumpOnce) {
  // Static so that the lambda needs no capture; the assignment below restarts the count when the
  // test is repeated in one process.
  static int runs = 0;
  runs = 0;
  host::PumpPoller poller = [] {
    ++runs;
    return false;
  };
  host::AddPumpPoller(poller);
  // A second registration of the same poller must not count: Look and Take then give 2 runs, not
  // 4, and a single removal ends them.
  host::AddPumpPoller(poller);
  host::Message m;
  host::Look(m);
  host::Take(m);
  EXPECT_EQ(runs, 2);
  host::RemovePumpPoller(poller);
  host::Look(m);
  EXPECT_EQ(runs, 2);
}

}  // namespace
