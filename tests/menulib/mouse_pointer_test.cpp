// The animated pointer: its frames from the menu archive's files, the frame
// shown at a time, the quad at the mouse position, uploads and releases.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/texture.h"
#include "host/clock.h"
#include "host/messages.h"
#include "menulib/menu_pump.h"
#include "menulib/mouse_pointer.h"
#include "platform/mouse.h"
#include "tests/menulib/menu_fixture.h"
#include "tests/support/recording_device.h"
#include "tests/support/scratch_dir.h"

namespace {

// Checks the animated pointer on a recording device, with frame files written into a fresh scratch
// directory. WriteFrames must come before the MousePointer is built, because its constructor loads
// the files and a missing one leaves notReady at 1. The frame shown follows the manual clock,
// which starts at 0, and the position comes from a Mouse that is fed by posted messages once they
// are pumped. Messages could carry over between tests, so the queue is cleared before and after
// each one.
class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::InstallManualClock(0);
    host::ClearMessages();
  }
  void TearDown() override {
    host::ClearMessages();
    host::RemoveManualClock();
  }
  // Writes frames 1..count, 32 x 32 each.
  static void WriteFrames(int count) {
    for (int k = 1; k <= count; ++k) {
      char name[64];
      // Three digits with leading zeros, to match PointerFrameNames: k = 1 gives point001.tga.
      std::snprintf(name, sizeof name, "menu.dat/menu/pointer/point%03d.tga", k);
      menu_test::WriteTga(name, 32, 32, 0, 0, 255);
    }
  }
  // Enters the directory when constructed, so the relative menu.dat names resolve inside it.
  ScratchDir cwd{ScratchDir::kEnter};
  RecordingDevice device;
};

TEST_F(PointerTest, FrameNamesRunFromOneToThirtyTwo) {
  // Files count from 1 and the array from 0, so index 9 holds point010.
  EXPECT_STREQ(PointerFrameNames[0], "menu.dat/menu/pointer/point001.tga");
  EXPECT_STREQ(PointerFrameNames[9], "menu.dat/menu/pointer/point010.tga");
  EXPECT_STREQ(PointerFrameNames[31], "menu.dat/menu/pointer/point032.tga");
}

TEST_F(PointerTest, AMissingFrameLeavesItNotReadyAndDrawingNothing) {
  // One short of the full 32. Nothing at all is recorded afterwards, not even for the 31 frames
  // that exist.
  WriteFrames(31);
  MousePointer pointer;
  EXPECT_EQ(pointer.notReady, 1);
  EXPECT_EQ(pointer.material, nullptr);
  pointer.Upload(&device);
  pointer.Draw(&device);
  EXPECT_TRUE(device.calls.empty());
}

TEST_F(PointerTest, ShowsTheFrameOfTheTimeInStepsOf32Ms) {
  WriteFrames(32);
  MousePointer pointer;
  ASSERT_EQ(pointer.notReady, 0);
  // The frame is (ms / 32) % 32, a full turn in 1024 ms: 1023 / 32 = 31 is the last frame, 1024 /
  // 32 = 32 wraps to 0, and 1056 / 32 = 33 gives 1.
  const struct {
    std::uint32_t ms;
    int frame;
  } cases[] = {{0, 0}, {31, 0}, {32, 1}, {63, 1}, {64, 2}, {1023, 31}, {1024, 0}, {1056, 1}};
  std::uint64_t clock = 0;
  for (const auto& c : cases) {
    // The clock moves by differences and the subtraction is unsigned, so the cases must stay in
    // rising order of time.
    host::AdvanceManualClock(c.ms - clock);
    clock = c.ms;
    // Without this, Last could find the material of an earlier case.
    device.ClearCalls();
    pointer.Draw(&device);
    ASSERT_NE(device.Last("SetMaterial"), nullptr);
    EXPECT_EQ(pointer.currentFrame, c.frame) << c.ms;
    EXPECT_EQ(device.Last("SetMaterial")->material.texture, pointer.frames[c.frame]) << c.ms;
  }
}

TEST_F(PointerTest, DrawsAShadedQuadFromTheMousePositionWithoutClamping) {
  WriteFrames(32);
  MousePointer pointer;
  ASSERT_EQ(pointer.notReady, 0);

  // Without a mouse object the pointer stays where it is.
  pointer.Draw(&device);
  ASSERT_NE(device.Last("DrawPolygon"), nullptr);
  EXPECT_FLOAT_EQ(device.Last("DrawPolygon")->vertices[0].position.x, 320.0f);
  EXPECT_FLOAT_EQ(device.Last("DrawPolygon")->vertices[0].position.y, 240.0f);

  Mouse mouse;
  pointer.mouse = &mouse;
  pointer.scale = 1.5f;
  // x goes in the low 16 bits and y in the high 16. The shift binds tighter than the bar, so this
  // is 470 * 65536 + 630 = 30802550.
  host::Post(nullptr, host::kMsgMouseMove, 0, 630 | 470 << 16);
  // The posted move does not reach the mouse until the messages are pumped.
  ASSERT_TRUE(PumpMenuMessages());
  device.ClearCalls();
  pointer.Draw(&device);
  EXPECT_EQ(device.Ops(), (std::vector<std::string>{"SetRenderState", "SetMaterial",
                                                    "DrawPolygon", "SetRenderState"}));
  // State 2 must be 0 before the polygon is drawn and back at 1 after it, so that later drawing
  // finds it restored.
  EXPECT_EQ(device.calls.front().Text(), "SetRenderState(2, 0)");
  EXPECT_EQ(device.calls.back().Text(), "SetRenderState(2, 1)");
  const MaterialSnapshot& m = device.Last("SetMaterial")->material;
  EXPECT_EQ(m.sourceBlend, 4);
  EXPECT_EQ(m.destBlend, 5);
  EXPECT_EQ(m.shading, 2);
  const auto& v = device.Last("DrawPolygon")->vertices;
  ASSERT_EQ(v.size(), 4u);
  // 48 units, so the quad runs from (630, 470) to (678, 518), past a 640 x 480 screen on both
  // axes, and is not pulled back.
  const float w = 32 * 1.5f;
  const float corners[4][2] = {{630, 470}, {630 + w, 470}, {630 + w, 470 + w}, {630, 470 + w}};
  // Clockwise from the top left: white at the pointer's tip, darkest at the opposite corner, one
  // shared tint on the other two.
  const float colours[4][3] = {{1, 1, 1}, {1, 0.8f, 0.4f}, {0.4f, 0.3f, 0.2f}, {1, 0.8f, 0.4f}};
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(v[i].position.x, corners[i][0]) << i;
    EXPECT_FLOAT_EQ(v[i].position.y, corners[i][1]) << i;
    EXPECT_FLOAT_EQ(v[i].position.z, 0.8f);
    EXPECT_FLOAT_EQ(v[i].r, colours[i][0]);
    EXPECT_FLOAT_EQ(v[i].g, colours[i][1]);
    EXPECT_FLOAT_EQ(v[i].b, colours[i][2]);
    EXPECT_FLOAT_EQ(v[i].a, 1.0f);
    EXPECT_FLOAT_EQ(v[i].uv0.u, uv[i][0]);
    EXPECT_FLOAT_EQ(v[i].uv0.v, uv[i][1]);
  }
}

TEST_F(PointerTest, AFailedUploadStopsAndLeavesItNotReady) {
  WriteFrames(32);
  MousePointer pointer;
  device.textures.createResult = 0;
  pointer.Upload(&device);
  EXPECT_EQ(pointer.notReady, 1);
  // The first failure ends the upload, so the other 31 frames are not tried.
  EXPECT_EQ(device.textures.creates, 1);
  pointer.Draw(&device);
  EXPECT_EQ(device.Count("DrawPolygon"), 0);
}

TEST_F(PointerTest, AFrameLostAfterLoadingStopsDrawingButNotTheOtherUploads) {
  WriteFrames(32);
  MousePointer pointer;
  delete pointer.frames[3];
  // Set to null after the delete, since Upload tells a lost frame by its null pointer and would
  // otherwise use freed memory.
  pointer.frames[3] = nullptr;
  pointer.Upload(&device);
  EXPECT_EQ(pointer.notReady, 1);
  // 32 less the lost one: a gap is skipped, whereas a failed creation stops the loop. Both end
  // with notReady at 1.
  EXPECT_EQ(device.textures.creates, 31);
  pointer.Draw(&device);
  EXPECT_TRUE(device.Ops({"Create"}).empty());
}

TEST_F(PointerTest, UploadsAndReleasesEveryFrame) {
  WriteFrames(32);
  MousePointer pointer;
  pointer.Upload(&device);
  EXPECT_EQ(pointer.notReady, 0);
  EXPECT_EQ(device.textures.live.size(), 32u);
  // Undoes the upload frame by frame: 32 live textures before, none after, with one release for
  // each.
  pointer.Release(&device);
  EXPECT_TRUE(device.textures.live.empty());
  EXPECT_EQ(device.textures.releases, 32);
  pointer.Release(nullptr);  // no device: nothing
}

}  // namespace
