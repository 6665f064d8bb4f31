// Picture sprites: their flight, their turned square and hot spot, under the
// manual clock on the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/material.h"
#include "engine/texture.h"
#include "host/clock.h"
#include "menulib/picture.h"
#include "menulib/text_line.h"
#include "platform/image.h"
#include "tests/support/recording_device.h"
#include "tests/support/scratch_dir.h"

namespace {

// Follows a Picture made from a 64 x 32 image through its flight in, its rest, its spin and its
// exit, reading the polygon that DrawPictureButton sends to a recording device. The flight
// advances when the picture is drawn after the clock has moved: StartPictureMove sets it up,
// FlyToRest steps and draws until progress is 1, and DrawAt makes one more draw and returns its
// polygon. After the exit, progress is -1 and nothing is drawn.
class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::InstallManualClock(20000);
    image = std::make_unique<Image>(64, 32, IMG_ARGB8888);
    picture = std::make_unique<Picture>(image.get());
    ASSERT_EQ(picture->notReady, 0);
  }
  void TearDown() override { host::RemoveManualClock(); }
  void FlyToRest() {
    // At most 1000 steps of 16 ms, 16 seconds in all, so a flight that never arrives fails the
    // ASSERT below instead of hanging.
    for (int i = 0; i < 1000 && picture->progress < 1.0f; ++i) {
      host::AdvanceManualClock(16);
      DrawPictureButton(&device, 0, 0.0f, nullptr, 0.0f, picture.get());
    }
    // Compared exactly, so progress has to land on 1. A failure here leaves just this helper; the
    // calling test carries on.
    ASSERT_EQ(picture->progress, 1.0f);
  }
  const DeviceCall* DrawAt(float speed, float t) {
    // Clearing first means that a null result tells of this draw alone. It also drops the calls of
    // an earlier DrawAt, so use that polygon before calling again.
    device.ClearCalls();
    DrawPictureButton(&device, 0, speed, nullptr, t, picture.get());
    return device.Last("DrawPolygon");
  }

  std::unique_ptr<Image> image;
  std::unique_ptr<Picture> picture;
  RecordingDevice device;
};

TEST_F(PictureTest, BuildsAnAlphaBlendedTextureOfTheImagesOwnFormat) {
  ASSERT_NE(picture->texture, nullptr);
  EXPECT_EQ(picture->texture->format, IMG_ARGB8888);
  EXPECT_EQ(picture->texture->flags, kTexBilinear);
  EXPECT_EQ(picture->material->sourceBlend, kBlendSrcAlpha);
  EXPECT_EQ(picture->material->destBlend, kBlendInvSrcAlpha);
  // Minus the cosine of an angle of 0; the spin test checks the same entry for a turned picture.
  EXPECT_EQ(picture->m00, -1.0f);
  EXPECT_EQ(picture->m11, 1.0f);
  EXPECT_EQ(picture->startSize, 5.0f);
  picture->Upload(&device);
  EXPECT_EQ(device.textures.creates, 1);
  picture->Release(&device);
  EXPECT_EQ(device.textures.releases, 1);

  ScratchDir dir;
  Picture missing(dir.File("none.png").c_str());
  EXPECT_EQ(missing.notReady, 1);
  missing.Upload(&device);
  missing.Draw(&device);
  // Still 1, from the first picture: uploading the missing one creates nothing.
  EXPECT_EQ(device.textures.creates, 1);
  EXPECT_TRUE(missing.hotSpot.IsUnplaced());
}

TEST_F(PictureTest, IdleUntilStartedThenRestsAsAnUprightSquareAroundItsBox) {
  // Before a move is started there is no polygon, and the hot spot has no place on the screen.
  EXPECT_EQ(DrawAt(0.0f, 0.0f), nullptr);
  EXPECT_TRUE(picture->hotSpot.IsUnplaced());

  StartPictureMove(100, 1.0f, picture.get(), 100, 50);
  EXPECT_EQ(picture->startSize, 0.1f);
  EXPECT_FLOAT_EQ(picture->path[1].x, -100.0f);
  EXPECT_FLOAT_EQ(picture->path[1].y, 280.0f);
  FlyToRest();
  const DeviceCall* poly = DrawAt(0.0f, 0.0f);
  ASSERT_NE(poly, nullptr);
  // The texture is 64 x 64 (squared): box (100, 50)-(164, 114), centre
  // (132, 82), half-diagonal 32 sqrt(2).
  const float r = 32.0f * std::sqrt(2.0f);
  const auto& v = poly->vertices;
  const float xs[4] = {132 - r, 132 + r, 132 + r, 132 - r};
  const float ys[4] = {82 - r, 82 - r, 82 + r, 82 + r};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(v[i].position.x, xs[i], 1e-3f) << i;
    EXPECT_NEAR(v[i].position.y, ys[i], 1e-3f) << i;
    EXPECT_EQ(v[i].position.z, 3.0f);
  }
  EXPECT_NEAR(picture->hotSpot.left, 132 - r, 1e-3f);
  EXPECT_NEAR(picture->hotSpot.bottom, 82 + r, 1e-3f);
  EXPECT_EQ(device.calls.front().Text(), "SetRenderState(2, 0)");
  EXPECT_EQ(device.calls.back().Text(), "SetRenderState(2, 1)");
}

TEST_F(PictureTest, SpinTurnsTheSquareAboutItsCentre) {
  StartPictureMove(0, 1.0f, picture.get(), 100, 50);
  FlyToRest();
  const float angle = 0.6f;
  // The angle is speed times t: 0.01 * (0.6 / 0.01) = 0.6 radians.
  const DeviceCall* poly = DrawAt(0.01f, angle / 0.01f);
  ASSERT_NE(poly, nullptr);
  EXPECT_FLOAT_EQ(picture->m00, -std::cos(angle));
  EXPECT_FLOAT_EQ(picture->m10, -std::sin(angle));
  const float r = 32.0f * std::sqrt(2.0f);
  for (const RenderVertex& p : poly->vertices) {
    // Turning keeps the corners at their distance from the centre: 32 * sqrt(2) * sqrt(2) = 64.
    EXPECT_NEAR(std::hypot(p.position.x - 132, p.position.y - 82), r * std::sqrt(2.0f), 1e-2f);
  }
  // The first corner turned from the top-left by the angle (clockwise on screen).
  const auto& v0 = poly->vertices[0].position;
  // The top-left direction is about -2.356 radians and turns to -1.756, so the difference never
  // crosses the jump of atan2 at pi. With y pointing down, a growing angle is clockwise.
  EXPECT_NEAR(std::atan2(v0.y - 82, v0.x - 132) - std::atan2(-1.0f, -1.0f), angle, 1e-4f);
}

TEST_F(PictureTest, ExitFlightHeadsForTheLineCentreThenGoesIdle) {
  StartPictureMove(0, 1.0f, picture.get(), 100, 50);
  FlyToRest();
  TextLine line(4);
  line.centreX = 900;
  picture->StartClock(0, 1);
  // The factor is checked to within 1e-6, so the odd 501 matters: in a flight that is over by 1101
  // ms, one millisecond shifts it by far more.
  host::AdvanceManualClock(501);
  DrawPictureButton(&device, 0, 0.0f, &line, 0.0f, picture.get());
  EXPECT_NEAR(picture->leaveFactor, 0.5f, 1e-6f);
  // 1101 ms in all, past the end of the flight. This draw puts the anchor on the line's centre,
  // sets progress to -1 and returns leaveFactor to 1.
  host::AdvanceManualClock(600);
  DrawPictureButton(&device, 0, 0.0f, &line, 0.0f, picture.get());
  EXPECT_FLOAT_EQ(picture->anchorX, 900.0f);
  EXPECT_EQ(picture->progress, -1.0f);
  EXPECT_EQ(picture->leaveFactor, 1.0f);
  EXPECT_EQ(DrawAt(0.0f, 0.0f), nullptr);
  EXPECT_TRUE(picture->hotSpot.IsUnplaced());
}

}  // namespace
