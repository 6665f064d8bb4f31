// Tiled pictures cut from made-up images, and the screen-wide background and
// overlay draws, on the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/material.h"
#include "engine/texture.h"
#include "menulib/menu_backdrop.h"
#include "menulib/tiled_picture.h"
#include "platform/image.h"
#include "tests/support/recording_device.h"
#include "tests/support/scratch_dir.h"

namespace {

// Cuts blank in-memory images into tiled pictures and checks the tiles, their upload and release,
// and the polygons they draw on a recording device. Tile layout and refusal are read straight from
// the picture's fields, while drawing is judged by the vertices of the recorded polygons. The
// backdrop tests draw one 640 x 480 picture as a moving background or overlay and compare its
// edges, seams and colours with values worked out by hand.
std::unique_ptr<Image> Blank(int w, int h) { return std::make_unique<Image>(w, h, IMG_RGB888); }

// The pointers refer into the device's call list, so gather them after the drawing is done and do
// not clear the list while they are in use.
std::vector<const DeviceCall*> Polygons(const RecordingDevice& device) {
  std::vector<const DeviceCall*> out;
  for (const DeviceCall& c : device.calls) {
    if (c.op == "DrawPolygon") out.push_back(&c);
  }
  return out;
}

// Equal depth, full alpha and white at the four corners, so a test need only change the corners it
// wants to tell apart.
TiledCorners Flat(float depth) {
  TiledCorners c;
  for (int i = 0; i < 4; ++i) {
    c.depth[i] = depth;
    c.alpha[i] = 1.0f;
    c.colour[i] = Vec3(1, 1, 1);
  }
  return c;
}

// Tiles are at most 256 on a side and stored row by row. A width of 640 gives columns of 256, 256
// and 128; a height of 480 gives rows of 256 and 224. The parent holds no texture of its own, only
// the children do.
TEST(TiledPicture, AMenuSizedImageBecomesSixTiles) {
  auto image = Blank(640, 480);
  TiledPicture picture(image.get());
  ASSERT_EQ(picture.notReady, 0);
  EXPECT_EQ(picture.right, 640.0f);
  EXPECT_EQ(picture.bottom, 480.0f);
  EXPECT_EQ(picture.texture, nullptr);
  const float rects[6][4] = {{0, 0, 256, 256},   {256, 0, 512, 256},   {512, 0, 640, 256},
                             {0, 256, 256, 480}, {256, 256, 512, 480}, {512, 256, 640, 480}};
  for (int i = 0; i < kMaxPictureTiles; ++i) {
    SCOPED_TRACE(i);
    const TiledPicture* tile = picture.children[i];
    // Slots past the last tile must be null, because that is how an unused child is told from a
    // real one.
    if (i >= 6) {
      EXPECT_EQ(tile, nullptr);
      continue;
    }
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->left, rects[i][0]);
    EXPECT_EQ(tile->top, rects[i][1]);
    EXPECT_EQ(tile->right, rects[i][2]);
    EXPECT_EQ(tile->bottom, rects[i][3]);
    ASSERT_NE(tile->texture, nullptr);
    EXPECT_EQ(tile->texture->format, IMG_RGB565);
    EXPECT_EQ(tile->material->texture, tile->texture);
    EXPECT_EQ(tile->material->sourceBlend, kBlendOne);
    EXPECT_EQ(tile->material->destBlend, kBlendZero);
    EXPECT_NE(tile->material->flags & kMaterialTwoSided, 0u);
  }

  SetAdditiveBlend(&picture);
  for (int i = 0; i < 6; ++i) {
    // Changing the destination factor from zero to one is what turns the opaque tiles into blended
    // ones. The call on the parent has to reach each child's material.
    EXPECT_EQ(picture.children[i]->material->destBlend, kBlendOne);
    EXPECT_TRUE(picture.children[i]->material->NeedsBlending());
  }
  SetAdditiveBlend(nullptr);
}

// Part tiles count as whole ones: 2048 x 1024 needs 8 x 4 = 32 and just fits, one more pixel of
// width makes 9 x 4 = 36, and 256 x 8193 needs 33 rows.
TEST(TiledPicture, PicturesNeedingMoreThan32TilesAreRefused) {
  const struct {
    int w, h;
    int notReady;
  } cases[] = {{2048, 1024, 0}, {2049, 1024, 1}, {256, 8193, 1}, {1, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    auto image = Blank(c.w, c.h);
    TiledPicture picture(image.get());
    EXPECT_EQ(picture.notReady, c.notReady);
  }
}

TEST(TiledPicture, UnusableImagesLeaveItNotReadyAndItDrawsNothing) {
  ScratchDir dir;
  TiledPicture missing(dir.File("none.jpg").c_str());
  Image broken(-1, 5, IMG_RGB888);
  TiledPicture fromBroken(&broken);
  // The cast picks the image constructor; a bare nullptr would fit the file name constructor as
  // well.
  TiledPicture fromNull(static_cast<Image*>(nullptr));
  RecordingDevice device;
  const float rect[4] = {0, 0, 640, 480};
  const TiledCorners corners = Flat(1.0f);
  for (TiledPicture* p : {&missing, &fromBroken, &fromNull}) {
    EXPECT_EQ(p->notReady, 1);
    // Upload and Draw must be harmless on a picture that is not ready, so callers need not test
    // for it first.
    p->Upload(&device);
    p->Draw(&device, rect, &corners);
  }
  EXPECT_EQ(device.textures.creates, 0);
  EXPECT_EQ(device.Count("DrawPolygon"), 0);
}

TEST(TiledPicture, UploadAndReleaseEveryTileAndReleaseNeedsAManager) {
  auto image = Blank(640, 480);
  TiledPicture picture(image.get());
  RecordingDevice device;
  picture.Upload(&device);
  EXPECT_EQ(device.textures.creates, 6);
  picture.Release(nullptr);
  // The device's manager is taken away for one call and then put back. Neither failed release may
  // forget the textures, since the last call still has to release six.
  TextureManager* manager = device.textureManager;
  device.textureManager = nullptr;
  picture.Release(&device);
  device.textureManager = manager;
  EXPECT_EQ(device.textures.releases, 0);
  picture.Release(&device);
  EXPECT_EQ(device.textures.releases, 6);
}

TEST(TiledPicture, ASmallPictureIsOneTileOverTheRectangleWithItsCornersInPlace) {
  auto image = Blank(200, 100);
  TiledPicture picture(image.get());
  ASSERT_EQ(picture.notReady, 0);
  RecordingDevice device;
  TiledCorners corners = Flat(5.0f);
  // The picture numbers its corners row by row, but a polygon's vertices run round the outline.
  // Corner 3, blue, therefore appears at vertex 2 and corner 2, green, at vertex 3.
  corners.colour[2] = Vec3(0, 1, 0);  // bottom-left in the picture's order
  corners.colour[3] = Vec3(0, 0, 1);  // bottom-right
  const float rect[4] = {10, 20, 110, 70};
  picture.Draw(&device, rect, &corners);
  const auto polys = Polygons(device);
  ASSERT_EQ(polys.size(), 1u);
  const auto& v = polys[0]->vertices;
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[2].position.x, 110.0f);  // bottom-right
  EXPECT_EQ(v[2].position.y, 70.0f);
  EXPECT_EQ(v[2].b, 1.0f);
  EXPECT_EQ(v[3].position.x, 10.0f);  // bottom-left
  EXPECT_EQ(v[3].g, 1.0f);
  EXPECT_EQ(v[2].uv0.u, 1.0f);
  EXPECT_EQ(v[2].uv0.v, 1.0f);
}

class MenuBackdrop : public ::testing::Test {
 protected:
  MenuBackdrop() : image(Blank(640, 480)), picture(image.get()) {}
  // Members are built in the order they are declared, so the image must stay above the picture
  // that is cut from it.
  std::unique_ptr<Image> image;
  TiledPicture picture;
  RecordingDevice device;
};

TEST_F(MenuBackdrop, BackgroundAtTimeZeroCoversTheBreathingRectangleWithoutGaps) {
  DrawMenuBackground(&device, &picture, 1.0f, 1.0f, 0.0f);
  const auto ops = device.Ops({"SetMaterial", "DrawPolygon"});
  ASSERT_EQ(ops.size(), 3u);
  // Render state 2 is set to 0 by the first call and back to 1 by the last, so the whole draw is
  // bracketed and later drawing finds it at 1.
  EXPECT_EQ(device.calls.front().Text(), "SetRenderState(2, 0)");
  EXPECT_EQ(device.calls.back().Text(), "SetRenderState(2, 1)");
  EXPECT_EQ(ops[1], "FramePhase");

  const auto polys = Polygons(device);
  ASSERT_EQ(polys.size(), 6u);
  // Column edges -10, 254, 518, 650 (scale 660 / 640) and row edges
  // -10, 257.33, 490 (scale 500 / 480).
  const float xs[4] = {-10.0f, -10.0f + 256 * 660.0f / 640, -10.0f + 512 * 660.0f / 640, 650.0f};
  const float ys[3] = {-10.0f, -10.0f + 256 * 500.0f / 480, 490.0f};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const auto& v = polys[i]->vertices;
    // Tiles come row by row in three columns, so tile 4 is column 1 of row 1. Vertex 0 is a tile's
    // top-left and vertex 2 its bottom-right.
    const int c = i % 3, r = i / 3;
    EXPECT_NEAR(v[0].position.x, xs[c], 1e-3f);
    EXPECT_NEAR(v[0].position.y, ys[r], 1e-3f);
    EXPECT_NEAR(v[2].position.x, xs[c + 1], 1e-3f);
    EXPECT_NEAR(v[2].position.y, ys[r + 1], 1e-3f);
    for (const RenderVertex& p : v) EXPECT_EQ(p.position.z, 2000.0f);
  }
  // The corners of the whole: top-left white, bottom-right black.
  EXPECT_FLOAT_EQ(polys[0]->vertices[0].r, 1.0f);
  EXPECT_FLOAT_EQ(polys[5]->vertices[2].r, 0.0f);
  EXPECT_FLOAT_EQ(polys[2]->vertices[1].r, 0.7f * 0.5f);  // top-right at t = 0
  EXPECT_FLOAT_EQ(polys[3]->vertices[3].g, 0.6f * 0.2f);  // bottom-left
  // Inside: bilinear between the four, at (256 / 640, 256 / 480).
  const float fx = 0.4f, fy = 256.0f / 480;
  // The red corner values are 1 and 0.35 above, 0.14 and 0 below. Two fifths across they give 0.74
  // and 0.084, and 0.533 of the way down that makes about 0.39.
  const float top = 1.0f + (0.35f - 1.0f) * fx, bottom = 0.14f + (0.0f - 0.14f) * fx;
  EXPECT_NEAR(polys[0]->vertices[2].r, top + (bottom - top) * fy, 1e-5f);
}

TEST_F(MenuBackdrop, SeamsDriftButTheOuterEdgesStayAndTilesStillJoin) {
  const float t = 300.0f;
  DrawMenuOverlay(&device, &picture, 1.0f, 0.5f, t);
  // At t = 300 the sine's argument is 6.44, which makes the wobble about 5 pixels.
  EXPECT_NEAR(picture.seamWobbleX, 32.0f * std::sin(0.0048f * t + 5), 1e-4f);
  const auto polys = Polygons(device);
  ASSERT_EQ(polys.size(), 6u);
  const float left = 10 * std::sin(0.0011f * t + 5) - 15;
  const float right = 655 + 10 * std::sin(0.0012f * t + 5);
  const float bottom = 495 + 10 * std::sin(0.0016f * t + 5);
  auto at = [&](int tile, int corner) { return polys[tile]->vertices[corner].position; };
  EXPECT_NEAR(at(0, 0).x, left, 1e-3f);
  EXPECT_NEAR(at(2, 2).x, right, 1e-3f);
  EXPECT_NEAR(at(5, 2).y, bottom, 1e-3f);
  for (int r = 0; r < 2; ++r) {
    // The right edge of a tile must equal the left edge of its neighbour; if only one of them
    // moved with the wobble, a gap or overlap would show.
    for (int c = 0; c < 2; ++c) EXPECT_FLOAT_EQ(at(r * 3 + c, 1).x, at(r * 3 + c + 1, 0).x);
  }
  for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(at(c, 3).y, at(c + 3, 0).y);
  // The inner seam moved by the wobble from where it would be.
  const float scaleX = (right - left) / 640;
  // The wobble is added after scaling: 256 x 1.047 - 23.15 + 5.0 is about 249.9. The outer edges
  // checked above get no such shift.
  EXPECT_NEAR(at(0, 1).x, 256 * scaleX + left + picture.seamWobbleX, 1e-3f);
  for (const RenderVertex& p : polys[0]->vertices) EXPECT_EQ(p.position.z, 0.8f);
}

// A missing device or picture ends the draw before any render state is touched, so not even the
// bracketing calls are recorded.
TEST_F(MenuBackdrop, NothingWithoutDeviceOrPicture) {
  DrawMenuBackground(nullptr, &picture, 1, 1, 0);
  DrawMenuOverlay(&device, nullptr, 1, 1, 0);
  EXPECT_TRUE(device.calls.empty());
}

}  // namespace
