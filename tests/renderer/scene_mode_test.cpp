// 3D mode: projection, culling, lighting, fog, sky, deferred translucent
// faces and the chrome stage.
#include <cmath>
#include <cstring>

#include "tests/renderer/core_fixture.h"

namespace glr::test {
namespace {

TEST_F(CoreTest, ProjectGivesPixelsAndViewDepth) {
  LookForward();
  struct {
    P3 in;
    float x, y, depth;
  } cases[] = {
      {{0, 0, 10}, 320, 240, 10},
      {{1, 1, 10}, 344, 216, 10},    // focal length zoom x height / 2 = 240 pixels
      {{1, 1, -10}, 296, 264, -10},  // behind the eye: unclamped, mirrored
  };
  for (const auto& c : cases) {
    const P3 p = core.View().Project(c.in);
    EXPECT_NEAR(p.x, c.x, 1e-3);
    EXPECT_NEAR(p.y, c.y, 1e-3);
    EXPECT_NEAR(p.z, c.depth, 1e-4);
  }
  // The camera's world matrix is inverted: a camera at z = -10 sees the
  // origin at depth 10; a world matrix moves the object.
  M4 camera = Identity();
  camera.m[14] = -10;
  core.View().SetCameraWorld(camera);
  M4 world = Identity();
  world.m[12] = 1;
  core.View().SetWorld(world);
  core.SetViewport({100, 50, 200, 100});
  core.View().SetViewport({100, 50, 200, 100});
  const P3 p = core.View().Project({0, 1, 0});
  EXPECT_NEAR(p.x, 205, 1e-3);  // centre (200, 100), focal 50
  EXPECT_NEAR(p.y, 95, 1e-3);
  EXPECT_NEAR(p.z, 10, 1e-4);
}

TEST_F(CoreTest, MeshFaceCoversItsProjectionAndBackFacesAreCulled) {
  LookForward();
  core.SetAmbient({0, 0, 0});
  MaterialInfo front = Plain(1, 0, 0, 0);
  MeshSquare(core.Resolve(front), 2, 10, 0, 0, 0, {0, 0, -1});
  // Facing away: culled, unless two-sided.
  MeshSquare(core.Resolve(Plain(0, 1, 0, 0)), 4, 8, 0, 0, 0, {0, 0, 1});
  EXPECT_EQ(core.polygonsIn, 2);
  EXPECT_EQ(core.polygonsOut, 1);
  MaterialInfo twoSided = Plain(0, 0, 1, 0);
  twoSided.flags = 2;
  M4 right = Identity();
  right.m[12] = 6;
  core.View().SetWorld(right);
  MeshSquare(core.Resolve(twoSided), 2, 10, 0, 0, 0, {0, 0, 1});
  Present();
  ExpectRgb(320, 240, 1, 0, 0);
  ExpectRgb(275, 240, 1, 0, 0);  // x 272..368 covers the face of half-size 2
  ExpectRgb(268, 240, 0, 0, 0);
  ExpectRgb(320 + 144, 240, 0, 0, 1);  // two-sided face at x = 6
}

TEST_F(CoreTest, LightingFollowsTheEngineFormula) {
  // lit = min(1, vertex colour + material colour x (ambient + lights))
  struct Case {
    Light light;
    float f;  // the light's factor at the face centre (interpolated from the corners)
  };
  Light directional;
  directional.kind = 0;
  directional.direction = {0, 0, -1};
  directional.colour = {1, 0.5f, 0};
  Light point;
  point.kind = 1;
  point.position = {0, 0, 0};
  point.intensity = 1;
  point.intensityOverRange = 1.0f / 20;
  point.colour = {1, 0.5f, 0};
  const float corner = std::sqrt(108.0f);
  const Case cases[] = {{directional, 1.0f}, {point, (1 / corner - 0.05f) * 10}};
  for (const Case& c : cases) {
    core.FramePhase(0);
    core.Clear(15);
    LookForward();
    core.SetAmbient({0.2f, 0.2f, 0.2f});
    core.ClearLights();
    core.AddLight(c.light);
    MeshSquare(core.Resolve(Plain(0.5f, 0.5f, 0.5f, 2)), 2, 10, 0.2f, 0.1f, 0);
    Present();
    ExpectRgb(320, 240, std::min(1.0f, 0.2f + 0.5f * (0.2f + c.f)),
              0.1f + 0.5f * (0.2f + 0.5f * c.f), 0.5f * 0.2f);
  }
}

TEST_F(CoreTest, LinearFogFromHalfToFullFarDistance) {
  FogInfo fog;
  fog.enabled = true;
  fog.colour[0] = fog.colour[1] = fog.colour[2] = 1;
  core.SetFog(fog);
  LookForward(1, 100);
  struct {
    float depth, fogged;
  } cases[] = {{40, 0}, {75, 0.5f}, {90, 0.8f}};
  float x = -30;
  for (const auto& c : cases) {
    M4 w = Identity();
    w.m[12] = x * c.depth / 100;  // side by side on screen
    core.View().SetWorld(w);
    MeshSquare(core.Resolve(Plain(0, 0, 0, 0)), c.depth / 50, c.depth);
    x += 30;
  }
  // Fog is 3D only: a screen quad keeps its colour.
  core.SetRenderState(2, 0);
  core.SetMaterial(Plain(1, 1, 1));
  ScreenRect(0, 0, 20, 20, 0, 0, 0);
  Present();
  ExpectRgb(320 - 72, 240, 0, 0, 0);
  ExpectRgb(320, 240, 0.5f, 0.5f, 0.5f);
  ExpectRgb(320 + 72, 240, 0.8f, 0.8f, 0.8f);
  ExpectRgb(10, 10, 0, 0, 0);
}

TEST_F(CoreTest, SkyIgnoresDepthAndLeavesItUntouched) {
  LookForward();
  MeshSquare(core.Resolve(Plain(1, 0, 0, 0)), 1, 5);  // near red, x 272..368
  core.SetRenderState(8, 0);
  MeshSquare(core.Resolve(Plain(0, 0, 1, 0)), 50, 50);  // far sky over everything
  core.SetRenderState(8, 1);
  MeshSquare(core.Resolve(Plain(0, 1, 0, 0)), 30, 60);  // behind red, in front of the sky
  Present();
  ExpectRgb(320, 240, 0, 0, 1);       // the sky painted over the near face...
  ExpectRgb(320 + 80, 240, 0, 1, 0);  // ...without writing depth
  ExpectRgb(320 + 200, 240, 0, 0, 1);
}

}  // namespace
}  // namespace glr::test

namespace glr::test {
namespace {

TEST_F(CoreTest, TranslucentFacesAreDrawnBackToFront) {
  LookForward();
  // Submitted near first; drawn far first: red over green over black.
  MaterialInfo red = Blended(4, 5, 1, 0.5f), green = Blended(4, 5, 1, 0.5f);
  red.shading = green.shading = 0;
  red.colour[0] = 1, red.colour[1] = red.colour[2] = 0;
  green.colour[1] = 1, green.colour[0] = green.colour[2] = 0;
  MeshSquare(core.Resolve(red), 1, 10);
  MeshSquare(core.Resolve(green), 4, 20);
  Present();
  ExpectRgb(320, 240, 0.5f, 0.25f, 0);
  ExpectRgb(320 + 40, 240, 0, 0.5f, 0);
}

TEST_F(CoreTest, DeferredFacesFlushBeforeTheScreenOverlay) {
  LookForward();
  MaterialInfo red = Blended(4, 5, 1, 0.5f);
  red.shading = 0;
  red.colour[0] = 1, red.colour[1] = red.colour[2] = 0;
  MeshSquare(core.Resolve(red), 4, 10);
  core.SetRenderState(2, 0);  // the translucent face goes out now, under the overlay
  core.SetMaterial(Plain(1, 1, 1));
  ScreenRect(300, 220, 340, 260, 0, 0, 1);
  core.SetRenderState(2, 1);
  Present();
  ExpectRgb(320, 240, 0, 0, 1);
  ExpectRgb(320 + 60, 240, 0.5f, 0, 0);
}

TEST_F(CoreTest, ChromeStageModulatesTheSecondTexture) {
  std::uint8_t white[4] = {255, 255, 255, 255}, grey[4] = {128, 64, 255, 255};
  TextureSource first, second;
  for (auto* t : {&first, &second}) {
    t->width = t->height = 1;
    t->format = 32;
    t->pixelCount = 1;
  }
  first.key = white;
  first.pixels = white;
  second.key = grey;
  second.pixels = grey;
  LookForward();
  for (int stages : {1, 2}) {
    MaterialInfo m = Plain(1, 1, 1, 0);
    m.texture = first;
    m.secondTexture = second;
    m.stages = stages;
    M4 w = Identity();
    w.m[12] = stages == 1 ? -3.0f : 3.0f;
    core.View().SetWorld(w);
    MeshSquare(core.Resolve(m), 1, 10);
  }
  Present();
  ExpectRgb(320 - 72, 240, 1, 1, 1);                       // one stage: the first texture
  ExpectRgb(320 + 72, 240, 1, 64 / 255.0f, 128 / 255.0f);  // two: first x second
}

}  // namespace
}  // namespace glr::test

namespace glr::test {
namespace {

TEST_F(CoreTest, ViewportPlacesTheViewFromTheTopLeft) {
  const Viewport topRight{320, 0, 320, 240};
  core.SetViewport(topRight);
  LookForward();
  MeshSquare(core.Resolve(Plain(1, 1, 0, 0)), 1,
             10);  // 12 pixels each way round the viewport centre
  Present();
  ExpectRgb(480, 120, 1, 1, 0);
  ExpectRgb(480 + 30, 120, 0, 0, 0);
  ExpectRgb(320, 240, 0, 0, 0);
  const P3 p = core.View().Project({1, 0, 10});
  EXPECT_NEAR(p.x, 480 + 12, 1e-3);
  EXPECT_NEAR(p.y, 120, 1e-3);
}

}  // namespace
}  // namespace glr::test
