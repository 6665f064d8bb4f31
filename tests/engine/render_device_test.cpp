// The device helpers and the recording device that every drawing test uses.
#include "engine/render_device.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/material.h"
#include "engine/math/matrix4.h"
#include "engine/texture.h"
#include "tests/support/recording_device.h"

namespace {

// For x and y the tolerance is in pixels, which leaves room for float rounding on values in the
// hundreds.
void ExpectVec(const Vec3& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-3f);
  EXPECT_NEAR(v.y, y, 1e-3f);
  EXPECT_NEAR(v.z, z, 1e-3f);
}

TEST(DeviceHelpersTest, ViewportClearAndCaps) {
  RecordingDevice device;
  SetViewport(&device, 10, 20, 300, 200);
  std::int32_t rect[4] = {};
  GetViewport(&device, rect);
  EXPECT_EQ(rect[0], 10);
  EXPECT_EQ(rect[1], 20);
  EXPECT_EQ(rect[2], 300);
  EXPECT_EQ(rect[3], 200);
  ClearDevice(&device);
  EXPECT_EQ(device.Texts(),
            (std::vector<std::string>{"SetViewport(10, 20, 300, 200)", "Clear(15)"}));
  // The result is the matching capability bits, not 0 or 1, so it is compared with the mask
  // itself.
  EXPECT_EQ(DeviceHasCaps(&device, kCapScreenSpace), kCapScreenSpace);
  EXPECT_EQ(DeviceHasCaps(&device, 1u), 0u);
}

TEST(RecordingDeviceTest, ProjectsThroughWorldViewAndPerspective) {
  RecordingDevice device;
  device.SetPerspective(1.0f, 1.0f, 1.0f, 1000.0f);  // focal length 240 pixels
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{0, 0, 10}, {320, 240, 10}},
      {{10, 0, 10}, {560, 240, 10}},
      {{0, 10, 10}, {320, 0, 10}},     // y up in camera space is y down on screen
      {{10, 0, -10}, {80, 240, -10}},  // behind the eye: mirrored, negative depth
  };
  // Screen x is 320 + 240 * x / z and screen y is 240 - 240 * y / z, while z passes through as
  // depth. For (10, 0, 10) that gives 320 + 240 = 560; with z = -10 the quotient changes sign and
  // gives 80.
  for (const Case& c : cases) {
    Vec3 out;
    device.Project(&out, &c.in);
    ExpectVec(out, c.out.x, c.out.y, c.out.z);
  }

  // The camera moved back to z = -10, the object moved by its world matrix.
  Matrix4 camera, world;
  // The view matrix is the camera's own placement, not its inverse: a camera at z = -10 sees the
  // origin at depth +10.
  MakeTranslationXYZ(camera, 0, 0, -10);
  MakeTranslationXYZ(world, 5, 0, 0);
  device.SetViewMatrix(&camera);
  device.SetWorldMatrix(&world);
  const Vec3 origin(0, 0, 0);
  Vec3 out;
  device.Project(&out, &origin);
  ExpectVec(out, 320 + 240 * 5 / 10.0f, 240, 10);

  // A camera turned a quarter round Y: its Z axis is world +x.
  Matrix4 turned;
  EulerMatrix(turned, 0, 1.5707964f, 0);
  device.SetViewMatrix(&turned);
  // The world matrix stays set between calls. Without this reset the earlier shift of 5 along x
  // would add to the depth and give 25 instead of 20.
  world.SetIdentity();
  device.SetWorldMatrix(&world);
  const Vec3 ahead(20, 0, 0);
  device.Project(&out, &ahead);
  ExpectVec(out, 320, 240, 20);
}

TEST(RecordingDeviceTest, ProjectsOrthographically) {
  RecordingDevice device;
  // The arguments run left, right, top, bottom, near, far. The left top corner lands on pixel (0,
  // 0) and the middle on (320, 240); depth is passed on unscaled.
  device.SetOrtho(-100, 100, 100, -100, 1, 1000);
  const Vec3 corner(-100, 100, 5), centre(0, 0, 7);
  Vec3 out;
  device.Project(&out, &corner);
  ExpectVec(out, 0, 0, 5);
  device.Project(&out, &centre);
  ExpectVec(out, 320, 240, 7);
}

TEST(RecordingDeviceTest, SnapshotsTheMaterialWhenSet) {
  RecordingDevice device;
  Material m;
  m.SetBlend(4, 5);
  m.alpha = 0.25f;
  device.SetMaterial(&m);
  // Changing the material after the call tells a copy from a kept pointer: the record must still
  // hold alpha 0.25 and source blend 4, while its object field gives the address of the live
  // material.
  m.alpha = 1.0f;
  m.SetBlend(1, 0);
  const DeviceCall* call = device.Last("SetMaterial");
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->object, &m);
  EXPECT_EQ(call->material.alpha, 0.25f);
  EXPECT_EQ(call->material.sourceBlend, 4);
  EXPECT_EQ(call->material.flags & kMaterialBlend, kMaterialBlend);
}

TEST(RecordingDeviceTest, NoticesAReleasedTextureInUse) {
  RecordingDevice device;
  std::unique_ptr<Texture> t(Texture::Blank("t", 2, 2, IMG_ARGB8888, 0));
  Material m;
  m.texture = t.get();
  ASSERT_EQ(t->Upload(&device), 1);
  device.SetMaterial(&m);
  EXPECT_EQ(device.textures.releasedUses, 0);

  // The material still points at the texture, so setting it again now counts as one use of a
  // released texture.
  device.textures.ReleaseAll();
  device.SetMaterial(&m);
  EXPECT_EQ(device.textures.releasedUses, 1);
  EXPECT_EQ(device.textures.releaseAlls, 1);

  ASSERT_EQ(t->Upload(&device), 1);  // created again: fine to use
  device.SetMaterial(&m);
  // The texture belongs to the material set last, so releasing it counts as a use by itself:
  // releasedUses goes from 1 to 2 with no further SetMaterial.
  device.textures.Release(t.get());
  EXPECT_EQ(device.textures.IsReady(t.get()), 0);
  EXPECT_EQ(device.textures.releasedUses, 2);
  EXPECT_EQ(device.textures.releases, 1);
}

}  // namespace

namespace {

TEST(TexturedQuadTest, OwnsOnlyTheMaterialItMade) {
  std::unique_ptr<Texture> t(Texture::Blank("q", 2, 2, IMG_ARGB8888, 0));
  {
    TexturedQuad own(t.get());
    ASSERT_NE(own.material, nullptr);
    EXPECT_EQ(own.material->texture, t.get());
    EXPECT_EQ(own.scale, 1.0f);
    EXPECT_EQ(own.flag, 0);
    EXPECT_EQ(own.topLeft.a, 1.0f);
  }  // its material goes with it (the leak checker watches)
  // A quad given a material must not delete it: this one lives on the stack and is read again
  // after the quad has gone.
  Material shared;
  { TexturedQuad borrowed(&shared); }
  EXPECT_EQ(shared.shading, 2);  // still alive
}

}  // namespace
