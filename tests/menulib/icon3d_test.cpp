// Icons built from a small written cube model, placed through the draw styles
// under the manual clock and drawn on the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/material.h"
#include "engine/math/matrix4.h"
#include "engine/model3ds/model_3ds.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/light_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/texture.h"
#include "engine/timer.h"
#include "host/clock.h"
#include "menulib/icon3d.h"
#include "menulib/icon_draw_styles.h"
#include "menulib/icon_scene.h"
#include "menulib/path_cubic.h"
#include "menulib/text_line.h"
#include "tests/support/recording_device.h"
#include "tests/support/scratch_dir.h"
#include "tools/writers/model_3ds_writer.h"
#include "tools/writers/tga_writer.h"

namespace {

// A cube whose front half uses a textured material and back half a plain one.
void WriteCubeModel(const ScratchDir& dir) {
  std::vector<unsigned char> bgra(8 * 8 * 4, 200);
  // A failed assertion here leaves only this function; SetUp goes on, and the tests then fail on
  // the icon that could not load.
  ASSERT_TRUE(dir.Write("skin.tga", writers::EncodeTga(8, 8, bgra)));
  writers::Scene3ds scene;
  writers::Material3ds skin, plain;
  skin.name = "skin";
  skin.textureMap = "skin.tga";
  plain.name = "plain";
  scene.materials = {skin, plain};
  writers::Object3ds cube;
  cube.name = "cube";
  // The three low bits of i choose the signs of x, y and z: corner 5 (binary 101) is (10, -10,
  // 10). The mapping uses x and y alone, so corners 1 and 5 share (1, 0).
  for (int i = 0; i < 8; ++i) {
    cube.vertices.push_back({i & 1 ? 10.f : -10.f, i & 2 ? 10.f : -10.f, i & 4 ? 10.f : -10.f});
    cube.mapping.push_back({i & 1 ? 1.f : 0.f, i & 2 ? 1.f : 0.f});
  }
  // Every quad is wound so that the cross product of its first two edges points out of the cube:
  // for 1, 3, 7 the edges run along +y and +z, which gives +x. Keep this winding when changing a
  // quad.
  const int quads[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                           {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  writers::MaterialGroup3ds front{"skin", {}}, back{"plain", {}};
  for (int q = 0; q < 6; ++q) {
    const auto* c = quads[q];
    auto& group = q < 3 ? front : back;
    // The index is taken before the triangle is added, so size() is the number that triangle is
    // about to get. Each quad gives the triangles (0, 1, 2) and (0, 2, 3) of its corners, which
    // makes six faces per material.
    group.faces.push_back(static_cast<std::uint16_t>(cube.faces.size()));
    cube.faces.push_back({std::uint16_t(c[0]), std::uint16_t(c[1]), std::uint16_t(c[2])});
    group.faces.push_back(static_cast<std::uint16_t>(cube.faces.size()));
    cube.faces.push_back({std::uint16_t(c[0]), std::uint16_t(c[2]), std::uint16_t(c[3])});
  }
  cube.groups = {front, back};
  scene.objects = {cube};
  ASSERT_TRUE(writers::Write3dsFile(dir.File("cube.3ds"), scene));
}

// Looks at the scene's direct children only and compares addresses without reading the node, so it
// may be asked about a node that has already been freed.
bool HangsInIconScene(const SceneNode* node) {
  for (const SceneNode* c = IconScene()->child; c != nullptr; c = c->next) {
    if (c == node) return true;
  }
  return false;
}

class IconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::InstallManualClock(10000);
    WriteCubeModel(dir);
    env = Texture::Blank("env", 8, 8, IMG_RGB888, 0);
  }
  void TearDown() override {
    // Chrome materials point at this texture without owning it. The icons are locals of the test
    // bodies and so are gone before it is deleted here.
    delete env;
    host::RemoveManualClock();
  }
  std::unique_ptr<Icon3D> MakeIcon() {
    auto icon = std::make_unique<Icon3D>(dir.File("cube.3ds").c_str(), dir.File("").c_str(), env);
    // An EXPECT, since the fatal ASSERT form cannot be used in a function that returns a value.
    EXPECT_EQ(icon->notReady, 0);
    return icon;
  }
  // Draws the icon frame after frame, stepMs apart, until it comes to rest.
  void FlyToRest(Icon3D* icon, int stepMs = 16) {
    // The limit of 1000 frames turns a flight that never arrives into a failure below instead of
    // an endless loop. The clock moves before each draw, because the flight follows the clock and
    // not the number of frames.
    for (int i = 0; i < 1000 && icon->progress < 1.0f; ++i) {
      host::AdvanceManualClock(stepMs);
      DrawSpinningIcon(&device, 0, 0.0f, nullptr, 0.0f, icon);
    }
    ASSERT_EQ(icon->progress, 1.0f);
  }

  ScratchDir dir;
  Texture* env = nullptr;
  RecordingDevice device;
};

TEST_F(IconTest, ConstructionPutsAChromeMeshParkedIntoTheIconScene) {
  auto icon = MakeIcon();
  MeshNode* node = icon->GetMeshObject();
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(HangsInIconScene(node));
  EXPECT_EQ(node->position.x, kIconParkedPosition.x);
  EXPECT_EQ(node->position.y, kIconParkedPosition.y);
  EXPECT_EQ(icon->progress, -1.0f);
  EXPECT_EQ(icon->startSize, 5.0f);
  EXPECT_EQ(icon->anchorX, 320.0f);
  EXPECT_EQ(node->mesh->vertexCount, 8);  // welded to the cube's corners

  // The textured material becomes opaque white chrome; the plain one stays.
  int chrome = 0, plain = 0;
  // Having a texture is what decides between chrome and plain, so the two counts must come out as
  // the six triangles of each group.
  for (int f = 0; f < node->mesh->faceCount; ++f) {
    const Material* m = node->mesh->faces[f].material;
    ASSERT_NE(m, nullptr);
    if (m->texture != nullptr) {
      ++chrome;
      EXPECT_EQ(m->texture2, env);
      EXPECT_EQ(m->stageCount, 2);
      EXPECT_EQ(m->sourceBlend, kBlendOne);
      EXPECT_EQ(m->destBlend, kBlendZero);
      EXPECT_EQ(m->colour[1], 1.0f);
      EXPECT_FALSE(m->NeedsBlending());
    } else {
      ++plain;
      EXPECT_EQ(m->texture2, nullptr);
      EXPECT_EQ(m->stageCount, 1);
    }
  }
  EXPECT_EQ(chrome, 6);
  EXPECT_EQ(plain, 6);

  // Smooth normals: a corner points along the cube's diagonal.
  const Vec3 n = node->mesh->vertices[0].normal;
  const Vec3 p = node->mesh->vertices[0].position;
  // For a unit normal this quotient is the cosine of its angle to the corner's direction. 1 means
  // the same direction; a normal pointing into the cube would give -1.
  EXPECT_NEAR(Dot(n, p) / Length(p), 1.0f, 1e-4f);
}

TEST_F(IconTest, AMissingModelLeavesTheIconNotReadyAndRenderSaysSo) {
  Icon3D icon(dir.File("none.3ds").c_str(), dir.File("").c_str(), env);
  EXPECT_EQ(icon.notReady, 1);
  EXPECT_EQ(icon.GetMeshObject(), nullptr);
  testing::internal::CaptureStdout();
  icon.Render(&device);
  // The draw style ends in the same refusal as Render, hence the message twice in the captured
  // output.
  DrawTumblingIcon(&device, 1, 1.0f, nullptr, 5.0f, &icon);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Tried to exec Icon3D Render with error\nTried to exec Icon3D Render with error\n");
  icon.Upload(&device);
  EXPECT_EQ(device.textures.creates, 0);
  // The destructor frees the failed model (the sanitiser build checks).
}

TEST_F(IconTest, StartedIconWaitsForItsDelayThenRestsAtItsTarget) {
  auto icon = MakeIcon();
  // The delay counts from the manual clock, which stands at 10000, so the flight starts at 10500.
  // The target is given in screen pixels.
  StartIconMove(500, 1.0f, icon.get(), 240, 115);
  EXPECT_EQ(icon->startSize, 2.0f);
  EXPECT_EQ(icon->endSize, 1.0f);
  EXPECT_FLOAT_EQ(icon->path[1].x, -150.0f);
  EXPECT_FLOAT_EQ(icon->path[0].x, -550.0f);
  EXPECT_FLOAT_EQ(icon->path[0].y, 180.0f);
  EXPECT_FLOAT_EQ(icon->path[3].x, -160.0f);

  host::AdvanceManualClock(500);  // not later than the start yet
  DrawSpinningIcon(&device, 0, 1.0f, nullptr, 0.0f, icon.get());
  // While it waits the icon has neither a place on the screen nor a clickable spot.
  EXPECT_TRUE(icon->hotSpot.IsUnplaced());
  EXPECT_EQ(icon->GetMeshObject()->position.y, kIconParkedPosition.y);

  FlyToRest(icon.get());
  const HotSpotRect& h = icon->hotSpot;
  // At rest the hot spot is a single point, with left equal to right and top equal to bottom; it
  // gets an area only when it is grown.
  EXPECT_FLOAT_EQ(h.left, 240.0f);
  EXPECT_FLOAT_EQ(h.right, 240.0f);
  EXPECT_FLOAT_EQ(h.top, 115.0f);
  EXPECT_FLOAT_EQ(h.bottom, 115.0f);
  const Vec3 p = icon->GetMeshObject()->position;
  // The target lies 80 left of and 125 above the screen centre, so its ray runs along (-80, 125,
  // 376.99), which is 405.15 long. The mesh sits on that ray 400 units from the origin: -80 * 400
  // / 405.15 = -78.98, and likewise for y and z.
  EXPECT_NEAR(p.x, -78.98f, 0.01f);
  EXPECT_NEAR(p.y, 123.41f, 0.01f);
  EXPECT_NEAR(p.z, 372.20f, 0.01f);

  // Drawn by the icon scene: the placed mesh is in front of the camera.
  device.ClearCalls();
  RenderIconScene(&device);
  // The icon scene is shared by all icons, so a count of 1 also needs the icons of earlier tests
  // to have left it.
  EXPECT_EQ(device.Count("DrawMesh"), 1);
  // Its faces got chrome coordinates in the second set.
  const Face& face = icon->GetMeshObject()->mesh->faces[0];
  EXPECT_GE(face.uv1[0].u, 0.0f);
  EXPECT_LE(face.uv1[0].u, 1.0f);
}

TEST_F(IconTest, WobbleShakesTheRestingPointByItsDistanceFromTheCentre) {
  auto icon = MakeIcon();
  StartIconMove(0, 1.0f, icon.get(), 600, 240);
  FlyToRest(icon.get());
  const float t = 300.0f;
  DrawSpinningIcon(&device, 1, 0.0f, nullptr, t, icon.get());
  const float r = 280.0f / 280.0f;  // (600 - 320) / ((320 + 240) / 2)
  // The target is level with the centre, so only x counts in r, which is 1. With t = 300 the point
  // moves to about 615.99 across and 255.77 down.
  EXPECT_NEAR(icon->hotSpot.left, 600.0f + r * 16.0f * std::sin(0.0051f * t), 1e-3f);
  EXPECT_NEAR(icon->hotSpot.top, 240.0f + r * 16.0f * std::sin(0.0058f * t), 1e-3f);
  // Without wobble the anchor drifts, but the point stays on the target.
  DrawSpinningIcon(&device, 0, 0.0f, nullptr, t, icon.get());
  EXPECT_FLOAT_EQ(icon->hotSpot.left, 600.0f);
  // The anchor is now at 320 + 128 * sin(1.05), about 431, yet the hot spot above is still at 600:
  // once the icon rests, the anchor no longer moves it.
  EXPECT_NEAR(icon->anchorX, 320.0f + 128.0f * std::sin(0.0035f * t), 1e-3f);
}

TEST_F(IconTest, ExitFlightShrinksTowardsTheLineCentreThenResets) {
  auto icon = MakeIcon();
  StartIconMove(0, 1.0f, icon.get(), 100, 100);
  FlyToRest(icon.get());
  TextLine line(4);
  line.centreX = 1000.0f;
  line.centreY = 200.0f;
  icon->StartClock(0, 1);

  // The exit clock starts 1 ms from now; each frame places the icon with the
  // leave factor of the frame before.
  host::AdvanceManualClock(2);
  DrawSpinningIcon(&device, 0, 0.0f, &line, 0.0f, icon.get());
  // 1 ms of the 1000 ms exit has passed, so the factor is 1 - 1 / 1000.
  EXPECT_NEAR(icon->leaveFactor, 0.999f, 1e-6f);
  host::AdvanceManualClock(499);
  DrawSpinningIcon(&device, 0, 0.0f, &line, 0.0f, icon.get());
  EXPECT_FLOAT_EQ(icon->anchorX, 1000.0f);
  EXPECT_NEAR(icon->leaveFactor, 0.5f, 1e-6f);
  // The factor of the previous frame enters twice, so the point has hardly left its place: 1000 -
  // 900 * 0.998001 is about 101.8. The 0.5 worked out in this frame shows only in the next.
  const float pull = 0.999f * 0.999f;
  EXPECT_NEAR(icon->hotSpot.left, 1000.0f + (100.0f - 1000.0f) * pull, 0.01f);

  host::AdvanceManualClock(500);  // exactly 1000 ms: leave factor 0, size 0
  DrawSpinningIcon(&device, 0, 0.0f, &line, 0.0f, icon.get());
  EXPECT_EQ(icon->leaveFactor, 0.0f);
  // This is the first frame placed with a factor of 0. A placement that divided by the size would
  // show here as infinity or NaN, which the finite check catches.
  host::AdvanceManualClock(16);
  DrawSpinningIcon(&device, 0, 0.0f, &line, 0.0f, icon.get());
  const Vec3 p = icon->GetMeshObject()->position;
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_EQ(p.y, kIconParkedPosition.y);  // a size of 0 parks the mesh
  // The icon is back in its state from before any flight, so it can be started anew. The leave
  // factor must return to 1, or the next flight would begin with size 0.
  EXPECT_EQ(icon->progress, -1.0f);
  EXPECT_EQ(icon->moving, 0);
  EXPECT_EQ(icon->leaveFactor, 1.0f);
  EXPECT_EQ(icon->exitClockStart, 0u);

  // The hot spot lags one frame behind the mesh: it is checked as unplaced only after one more
  // draw.
  host::AdvanceManualClock(16);
  DrawSpinningIcon(&device, 0, 0.0f, &line, 0.0f, icon.get());
  EXPECT_TRUE(icon->hotSpot.IsUnplaced());
  device.ClearCalls();
  RenderIconScene(&device);
  EXPECT_EQ(device.Count("DrawMesh"), 0);
}

// The expected matrix: a turn about y, combined with a tilt of at most 0.1 radians about x and z.
// The order of the product matters, since turn times tilt differs from tilt times turn.
Matrix4 SpinMatrix(float angle) {
  Matrix4 turn, tilt, out;
  EulerMatrix(turn, 0, angle, 0);
  EulerMatrix(tilt, 0.1f * std::sin(1.72333f * angle), 0, 0.1f * std::sin(1.81512f * angle));
  return turn.Multiply(out, tilt);
}

TEST_F(IconTest, EachDrawStyleTurnsAndPulsesByItsRow) {
  using Draw = void (*)(RenderDevice*, std::int32_t, float, const TextLine*, float, Icon3D*);
  // The angle is a = 0.7. Rocking then turns by sin(0.7) * 0.7 + 0.2, about 0.651, and its mirror
  // by about 0.251; the pulse is about 1.70 for tumbling and 1.08 for calm.
  const float speed = 0.01f, t = 70.0f, a = speed * t;
  Matrix4 tumble;
  EulerMatrix(tumble, 0.727755f * a, a, 0.847776f * a);
  const struct {
    const char* name;
    Draw draw;
    Matrix4 local;
    float pulse;
  } rows[] = {
      {"spinning", DrawSpinningIcon, SpinMatrix(a), 1.0f},
      {"rocking", DrawRockingIcon, SpinMatrix(std::sin(a) * 0.7f + 0.2f), 1.0f},
      {"mirrored", DrawRockingIconMirrored, SpinMatrix(std::sin(a) * 0.7f - 0.2f), 1.0f},
      {"tumbling", DrawTumblingIcon, tumble, std::sin(a * 1.32556f) * 0.5f + 1.3f},
      {"calm", DrawTumblingIconCalm, tumble, std::sin(a * 1.32556f) * 0.1f + 1.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh icon for each row, so that no orientation or pulse carries over from the style
    // before.
    auto icon = MakeIcon();
    row.draw(&device, 0, speed, nullptr, t, icon.get());
    const Matrix4& local = icon->GetMeshObject()->local;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(local.m[i], row.local.m[i], 1e-5f) << i;
    EXPECT_NEAR(icon->pulse, row.pulse, 1e-5f);

    // Speed 0 leaves the orientation alone.
    const Matrix4 before = icon->GetMeshObject()->local;
    // Speed 0 also makes the angle 0, so a style that still built its matrix would turn the icon
    // back and fail the exact comparison. The later t makes sure that time alone changes nothing.
    row.draw(&device, 0, 0.0f, nullptr, t + 50.0f, icon.get());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(icon->GetMeshObject()->local.m[i], before.m[i]);
  }
  DrawTumblingIcon(&device, 1, 1.0f, nullptr, 1.0f, nullptr);  // a null icon is ignored
}

TEST_F(IconTest, ReleaseTakesTheMeshOutOfTheSceneAndFreesTheModel) {
  auto icon = MakeIcon();
  icon->Upload(&device);
  // The one texture is skin.tga; the environment map belongs to the fixture and is not created by
  // the icon.
  EXPECT_EQ(device.textures.creates, 1);
  MeshNode* node = icon->GetMeshObject();
  icon->Release(nullptr);  // no device: nothing
  EXPECT_NE(icon->model, nullptr);
  icon->Release(&device);
  EXPECT_EQ(icon->model, nullptr);
  // The node has been freed with its model by now, and only its address is used.
  EXPECT_FALSE(HangsInIconScene(node));
  icon->Release(&device);  // twice is harmless
}

TEST(IconScene, LightCameraAndScreenMapping) {
  // Scene, light and camera are shared objects that earlier tests may have changed, so they are
  // set up again first.
  ResetIconScene();
  const LightNode* light = IconLight();
  EXPECT_EQ(light->parent, IconScene());
  EXPECT_FLOAT_EQ(light->position.x, -100.0f);
  EXPECT_FLOAT_EQ(light->position.y, 200.0f);
  EXPECT_FLOAT_EQ(light->range, 16000.0f);
  EXPECT_FLOAT_EQ(light->innerRange, 1000.0f);
  EXPECT_FLOAT_EQ(IconCamera()->farZ, 8000.0f);
  EXPECT_EQ(IconCamera()->parent, IconScene());

  SetIconLight(1.0f);
  EXPECT_FLOAT_EQ(IconScene()->ambient[0], 0.4f);
  EXPECT_FLOAT_EQ(IconScene()->ambient[1], 0.35f);
  EXPECT_FLOAT_EQ(IconScene()->ambient[2], 0.3f);
  // The level scales the ambient colour: 0.25 * 0.4 = 0.1 for red.
  SetIconLight(0.1f / 0.4f);
  EXPECT_FLOAT_EQ(IconScene()->ambient[0], 0.1f);

  const int viewport[4] = {0, 0, 640, 480};
  Vec3 p;
  // Screen y runs down and icon space y runs up, so the middle of the top edge becomes (0, 240).
  // The depth is a quarter of a circle in radians times half the screen's height, about 376.99.
  ScreenToIconSpace(&p, viewport, IconCamera(), 320.0f, 0.0f);
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  EXPECT_FLOAT_EQ(p.y, 240.0f);
  EXPECT_FLOAT_EQ(p.z, 1.5707964f * 240.0f);

  // A camera turned a quarter about y and moved: the ray turns with it.
  CameraNode camera;
  EulerMatrix(camera.world, 0, 1.5707964f, 0);
  camera.world.m[12] = 5.0f;
  IconRayThrough(viewport, &camera, 320.0f, 240.0f);
  EXPECT_FLOAT_EQ(IconRayOrigin().x, 5.0f);
  // The ray through the screen centre runs along +z for an unturned camera, and the quarter turn
  // takes it to +x. z is compared with a tolerance because the cosine of a rounded quarter turn is
  // not exactly 0.
  EXPECT_NEAR(IconRayDirection().x, 1.5707964f * 240.0f, 1e-3f);
  EXPECT_NEAR(IconRayDirection().z, 0.0f, 1e-3f);
}

// The slopes at the ends are taken as difference quotients over a small step. They are the full
// differences 7 - 1 = 6 and 3 - 2 = 1, not half of them as in the usual Catmull-Rom form, which
// would give 3 and 0.5.
TEST(PathCubic, RunsFromTheSecondToTheThirdPointWithCatmullRomTangents) {
  EXPECT_FLOAT_EQ(PathCubic(1, 2, 7, 3, 0.0f), 2.0f);
  EXPECT_FLOAT_EQ(PathCubic(1, 2, 7, 3, 1.0f), 7.0f);
  const float h = 1e-3f;
  EXPECT_NEAR((PathCubic(1, 2, 7, 3, h) - 2.0f) / h, 7.0f - 1.0f, 0.02f);
  EXPECT_NEAR((7.0f - PathCubic(1, 2, 7, 3, 1.0f - h)) / h, 3.0f - 2.0f, 0.02f);
}

}  // namespace
