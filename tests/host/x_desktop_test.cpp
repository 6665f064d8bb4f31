#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "host/desktop.h"
#include "host/surface.h"
#include "host/windows.h"
#include "tests/support/child_process.h"
#include "tests/support/xvfb.h"

// Last: Xlib's macros (None, Bool, ...) would clash with the headers above.
#include <X11/Xlib.h>

namespace {

using host::PackRgb;

std::intptr_t PlainProc(host::Window* w, std::uint32_t id, std::uintptr_t wp, std::intptr_t lp) {
  return host::DefaultWindowProc(w, id, wp, lp);
}

// Runs against the X server its parent started: the root is painted red on
// the left half and blue on the right while this client stays connected.
TEST(XDesktopChild, GrabsTheRootAndShowsMirrors) {
  if (!testsupport::ChildRun()) GTEST_SKIP() << "run by XDesktop.RealServer";
  ::Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  const ::Window root = DefaultRootWindow(x);
  GC gc = XCreateGC(x, root, 0, nullptr);
  XSetForeground(x, gc, 0xC83214);  // red 200, green 50, blue 20
  XFillRectangle(x, root, gc, 0, 0, 320, 480);
  XSetForeground(x, gc, 0x1450C8);
  XFillRectangle(x, root, gc, 320, 0, 320, 480);
  XSync(x, False);

  host::Surface grab(40, 4);
  host::GrabDesktop(300, 10, grab);
  EXPECT_EQ(grab.GetPixel(19, 0), PackRgb(200, 50, 20));
  EXPECT_EQ(grab.GetPixel(20, 3), PackRgb(20, 80, 200));
  // Past the root's corner: the inside part, then black.
  host::Surface corner(40, 20);
  host::GrabDesktop(620, 470, corner);
  EXPECT_EQ(corner.GetPixel(19, 9), PackRgb(20, 80, 200));
  EXPECT_EQ(corner.GetPixel(20, 9), 0u);
  EXPECT_EQ(corner.GetPixel(0, 10), 0u);
  int w = 0, h = 0;
  host::GetDesktopSize(w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);

  // An on-screen window shows its surface on the real screen.
  host::RegisterWindowClass("XDesktopMirror", PlainProc);
  host::WindowSpec spec;
  spec.className = "XDesktopMirror";
  spec.x = spec.y = 100;
  spec.width = spec.height = 20;
  host::Window* window = host::MakeWindow(spec);
  host::WindowSurface(window)->Fill(0, 0, 20, 20, 10, 220, 30);
  host::SetWindowOnScreen(window, true);
  host::ShowWindow(window, true);
  host::Surface seen(1, 1);
  for (int tries = 0; tries < 200 && seen.GetPixel(0, 0) != PackRgb(10, 220, 30); ++tries) {
    SDL_PumpEvents();
    host::RepaintWindow(window);
    SDL_Delay(10);
    host::GrabDesktop(110, 110, seen);
  }
  EXPECT_EQ(seen.GetPixel(0, 0), PackRgb(10, 220, 30));
  host::DestroyWindow(window);
  XFreeGC(x, gc);
  XCloseDisplay(x);
}

TEST(XDesktop, RealServer) {
  if (!testsupport::OnPath("Xvfb")) GTEST_SKIP() << "Xvfb missing";
  testsupport::Xvfb server({"-noreset"});  // the root keeps what is drawn on it
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
  // SDL's X11 back end leaves a D-Bus allocation behind at exit, which is
  // not this code's: the child runs without the leak check.
  EXPECT_EQ(testsupport::RunTestInChild("XDesktopChild.GrabsTheRootAndShowsMirrors",
                                        {{"DISPLAY", server.Display()},
                                         {"SDL_VIDEODRIVER", "x11"},
                                         {"ASAN_OPTIONS", "detect_leaks=0"}}),
            0);
}

}  // namespace
