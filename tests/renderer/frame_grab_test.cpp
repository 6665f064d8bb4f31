// A grab returns exactly the last presented frame, also while the next one
// is being drawn, headless and in a real X window.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>

#include "tests/renderer/core_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/xvfb.h"

namespace glr::test {
namespace {

struct Block {
  int x0, y0, x1, y1;
  std::uint8_t r, g, b;
};

// A picture of pixel-aligned blocks over a clear colour, drawn into the core
// and painted into the BGR image the grab should return.
struct Picture {
  std::uint8_t clear[3];
  std::vector<Block> blocks;

  std::vector<std::uint8_t> Expected() const {
    std::vector<std::uint8_t> bgr(640 * 480 * 3);
    for (int i = 0; i < 640 * 480; ++i) {
      bgr[i * 3 + 0] = clear[2];
      bgr[i * 3 + 1] = clear[1];
      bgr[i * 3 + 2] = clear[0];
    }
    for (const Block& k : blocks)
      for (int y = k.y0; y < k.y1; ++y)
        for (int x = k.x0; x < k.x1; ++x) {
          std::uint8_t* p = bgr.data() + (static_cast<std::size_t>(y) * 640 + x) * 3;
          p[0] = k.b;
          p[1] = k.g;
          p[2] = k.r;
        }
    return bgr;
  }
};

class FrameGrabTest : public CoreTest {
 public:
  void Draw(const Picture& p) {
    core.FramePhase(0);
    core.SetClearColour(p.clear[0] / 255.0f, p.clear[1] / 255.0f, p.clear[2] / 255.0f);
    core.Clear(15);
    core.SetRenderState(2, 0);
    core.SetMaterial(Plain(1, 1, 1, 0));
    for (const Block& k : p.blocks)
      ScreenRect(float(k.x0), float(k.y0), float(k.x1), float(k.y1), k.r / 255.0f, k.g / 255.0f,
                 k.b / 255.0f);
  }
  // The grab, compared with the picture pixel for pixel.
  void ExpectGrabbed(const Picture& p, const char* when) {
    std::vector<std::uint8_t> got;
    int w = 0, h = 0;
    ASSERT_TRUE(core.GrabFrame(got, w, h)) << when;
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    const std::vector<std::uint8_t> want = p.Expected();
    ASSERT_EQ(got.size(), want.size());
    std::size_t differing = 0, first = want.size();
    for (std::size_t i = 0; i < want.size(); i += 3)
      if (std::memcmp(&got[i], &want[i], 3) != 0) {
        ++differing;
        if (first == want.size()) first = i / 3;
      }
    EXPECT_EQ(differing, 0u) << when << ": first at x " << first % 640 << " y " << first / 640;
  }
};

const Picture kFirst = {{0, 0, 0},
                        {{0, 0, 640, 10, 255, 0, 0},
                         {100, 50, 300, 200, 0, 255, 0},
                         {320, 240, 640, 480, 51, 102, 204},
                         {0, 470, 1, 480, 255, 255, 255}}};
const Picture kSecond = {{0, 0, 255}, {{10, 10, 630, 470, 255, 255, 0}}};
const Picture kThird = {{51, 0, 0}, {{0, 0, 320, 480, 0, 0, 255}, {639, 0, 640, 1, 255, 0, 255}}};

void GrabsEachPresentedFrameWhileTheNextIsDrawn(FrameGrabTest& t) {
  const Picture* frames[] = {&kFirst, &kSecond, &kThird, &kFirst};
  for (std::size_t i = 0; i < std::size(frames); ++i) {
    t.Draw(*frames[i]);
    t.core.FramePhase(2);
    t.ExpectGrabbed(*frames[i], "right after presenting");
    // The next frame is cleared and drawn but not presented yet.
    t.Draw(*frames[(i + 1) % std::size(frames)]);
    t.core.FramePhase(1);
    t.ExpectGrabbed(*frames[i], "while the next frame is drawn");
    t.ExpectGrabbed(*frames[i], "grabbed twice");
  }
}

TEST_F(FrameGrabTest, HeadlessGrabReadsThePresentedFrameWithoutCopyingEachFrame) {
  if (testsupport::ChildRun()) GTEST_SKIP() << "headless only";
  EXPECT_EQ(core.GrabWay(), FrameKeeper::Way::kFramePair);
  GrabsEachPresentedFrameWhileTheNextIsDrawn(*this);
}

TEST_F(FrameGrabTest, GrabsThePresentedFrameInAnXWindow) {
  if (!testsupport::ChildRun()) GTEST_SKIP() << "run by XFrameGrab.RealServer";
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  EXPECT_NE(core.GrabWay(), FrameKeeper::Way::kNone);
  GrabsEachPresentedFrameWhileTheNextIsDrawn(*this);
}

TEST(XFrameGrab, RealServer) {
  if (!testsupport::OnPath("Xvfb")) GTEST_SKIP() << "Xvfb missing";
  testsupport::Xvfb server;
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
  // SDL's X11 back end leaves a D-Bus allocation behind at exit, which is
  // not this code's: the child runs without the leak check.
  EXPECT_EQ(testsupport::RunTestInChild("FrameGrabTest.GrabsThePresentedFrameInAnXWindow",
                                        {{"DISPLAY", server.Display()},
                                         {"SDL_VIDEODRIVER", "x11"},
                                         {"ASAN_OPTIONS", "detect_leaks=0"}}),
            0);
}

}  // namespace
}  // namespace glr::test
