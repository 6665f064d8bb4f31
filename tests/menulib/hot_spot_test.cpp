// Hot spots: the rectangle's growth and clamps, the pointer test with its
// edges, the left button and the pulsing highlight.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/messages.h"
#include "menulib/hot_spot.h"
#include "menulib/hot_spot_rect.h"
#include "menulib/menu_pump.h"
#include "platform/mouse.h"
#include "tests/support/recording_device.h"

namespace {

// Each row gives the rectangle as left, top, right, bottom, but the growth as top, left, bottom,
// right. First row: left 600 - 40 = 560, top 460 - 40 = 420, right 640 cut to 639 and bottom 508
// cut to 479. In the third row left and top come to -30 and are raised to 1, not 0.
TEST(GrowHotSpot, WidensAndClampsToTheScreenButLeavesAnUnplacedRectangle) {
  const struct {
    HotSpotRect rect;
    float top, left, bottom, right;
    HotSpotRect want;
  } cases[] = {
      {{600, 460, 600, 460}, -40, -40, 48, 40, {560, 420, 639, 479}},
      {{240, 115, 240, 115}, -30, -40, 30, 320, {200, 85, 560, 145}},
      {{10, 10, 10, 10}, -40, -40, 48, 40, {1, 1, 50, 58}},
      {{-1, -1, -1, -1}, -40, -40, 48, 40, {-1, -1, -1, -1}},  // a click during a fly-in hits nothing
  };
  for (const auto& c : cases) {
    HotSpotRect rect = c.rect;
    GrowHotSpotRect(rect, c.top, c.left, c.bottom, c.right);
    EXPECT_FLOAT_EQ(rect.left, c.want.left) << c.rect.left;
    EXPECT_FLOAT_EQ(rect.top, c.want.top) << c.rect.left;
    EXPECT_FLOAT_EQ(rect.right, c.want.right) << c.rect.left;
    EXPECT_FLOAT_EQ(rect.bottom, c.want.bottom) << c.rect.left;
  }
  GrowHotSpotRect(static_cast<Icon3D*>(nullptr), -40, -40, 48, 40);  // nothing
}

class HotSpotTest : public ::testing::Test {
 protected:
  void SetUp() override { host::ClearMessages(); }
  // The two releases must go through the pump before the queue is cleared, or they would be
  // dropped and a button pressed by one test could still count as held in the next.
  void TearDown() override {
    host::Post(nullptr, host::kMsgLButtonUp, 0, 0);
    host::Post(nullptr, host::kMsgRButtonUp, 0, 0);
    PumpMenuMessages();
    host::ClearMessages();
  }
  void Move(std::uint32_t id, int x, int y) {
    // x goes into the low 16 bits and y into the high ones, so (120, 220) is sent as 120 + 220 *
    // 65536 = 14418040.
    host::Post(nullptr, id, 0, x | y << 16);
    ASSERT_TRUE(PumpMenuMessages());
  }
  Mouse mouse;
  RecordingDevice device;
  const HotSpotRect rect{100, 200, 140, 248};
};

// The rows are one running story, not separate cases: the third row answers 1 only because the
// second pressed the button, and the fourth releases it again. Keep their order when adding rows.
TEST_F(HotSpotTest, AnswersTheLeftButtonInsideTheRectangleEdgesIncluded) {
  const struct {
    std::uint32_t message;
    int x, y;
    int want;
    bool highlighted;
  } cases[] = {
      {host::kMsgLButtonDown, 100, 200, 1, true},   // top-left edge
      {host::kMsgLButtonDown, 140, 248, 1, true},   // bottom-right edge
      {host::kMsgMouseMove, 120, 220, 1, true},     // still held
      {host::kMsgLButtonUp, 120, 220, 0, true},     // inside, not pressed: highlight only
      {host::kMsgRButtonDown, 120, 220, 0, true},   // the right button does not count
      {host::kMsgRButtonUp, 99, 220, 0, false},
      {host::kMsgLButtonDown, 141, 220, 0, false},  // just outside
      {host::kMsgMouseMove, 120, 249, 0, false},
  };
  for (const auto& c : cases) {
    Move(c.message, c.x, c.y);
    // Cleared for each row, so that the Begin counted below can only be this row's highlight.
    device.ClearCalls();
    EXPECT_EQ(TestHotSpot(&device, &mouse, rect, 0.0f), c.want) << c.x << "," << c.y;
    EXPECT_EQ(device.Count("Begin") == 1, c.highlighted) << c.x << "," << c.y;
  }
}

// At t = 7 the pulse is sin(1.12) * 0.2 + 0.4, about 0.58; it can swing between 0.2 and 0.6. It
// serves as the material's alpha and also scales the vertex colours.
TEST_F(HotSpotTest, DrawsAPulsingQuadOverTheRectangle) {
  Move(host::kMsgMouseMove, 120, 220);
  const float t = 7.0f;
  const float pulse = std::sin(t * 0.16f) * 0.2f + 0.4f;
  EXPECT_EQ(TestHotSpot(&device, &mouse, rect, t), 0);
  EXPECT_EQ(device.Ops(), (std::vector<std::string>{"SetMaterial", "SetRenderState", "Begin",
                                                    "Vertex", "Vertex", "Vertex", "Vertex",
                                                    "Vertex", "SetRenderState"}));
  // The render state switched off before the quad has to be back on after it, or whatever is drawn
  // next would inherit the change.
  EXPECT_EQ(device.calls[1].Text(), "SetRenderState(2, 0)");
  EXPECT_EQ(device.calls[2].Text(), "Begin(7)");
  EXPECT_EQ(device.calls[7].Text(), "Vertex(null)");
  EXPECT_EQ(device.calls[8].Text(), "SetRenderState(2, 1)");
  const MaterialSnapshot& m = device.calls[0].material;
  EXPECT_EQ(m.sourceBlend, 4);
  EXPECT_EQ(m.destBlend, 1);
  EXPECT_EQ(m.shading, 2);
  EXPECT_EQ(m.transparency, 1);
  EXPECT_EQ(m.texture, nullptr);
  EXPECT_FLOAT_EQ(m.alpha, pulse);
  EXPECT_FLOAT_EQ(m.colour[0], 0.6f);
  EXPECT_FLOAT_EQ(m.colour[2], 1.0f);
  // Corners run from the top left by way of the top right, in the order the vertices are sent.
  const float corners[4][2] = {{100, 200}, {140, 200}, {140, 248}, {100, 248}};
  for (int i = 0; i < 4; ++i) {
    const RenderVertex& v = device.calls[3 + i].vertices[0];
    EXPECT_FLOAT_EQ(v.position.x, corners[i][0]);
    EXPECT_FLOAT_EQ(v.position.y, corners[i][1]);
    EXPECT_FLOAT_EQ(v.position.z, 0.5f);
    EXPECT_FLOAT_EQ(v.r, 0.7f * pulse);
    EXPECT_FLOAT_EQ(v.b, pulse);
    EXPECT_FLOAT_EQ(v.a, pulse);
  }
}

// The button is held inside the rectangle, so with everything present the answer would be 1; each
// 0 below comes from the one missing argument.
TEST_F(HotSpotTest, WithoutMouseDeviceOrIconNothingAnswers) {
  Move(host::kMsgLButtonDown, 120, 220);
  EXPECT_EQ(TestHotSpot(&device, nullptr, rect, 0.0f), 0);
  EXPECT_EQ(TestHotSpot(nullptr, &mouse, rect, 0.0f), 0);
  EXPECT_EQ(TestHotSpot(&device, &mouse, static_cast<Icon3D*>(nullptr), 0.0f), 0);
  EXPECT_TRUE(device.calls.empty());
}

}  // namespace
