/*
 * Checks the sky: a dome mesh with an optional cloud layer inside it, kept in a scene of its own
 * with its own camera. CreateSkyBox builds it, DrawSkyBox sways it by the time given and draws it
 * with the view's rotation and zoom but not its position, and DestroySkyBox empties the scene.
 * There is one current sky for the whole program, so the fixture destroys it after each test.
 * Expected heights follow from a dome radius of 100, scaled separately above and below the horizon
 * and then raised.
 */
#include "menulib/effects/sky_box.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/mesh.h"
#include "engine/ray.h"
#include "engine/ray_hit.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/scene_root.h"
#include "tests/support/recording_device.h"
#include "tests/world/world_fixtures.h"

namespace {

// These paths are relative, so they are found only from the data set's directory, which the
// fixture enters.
constexpr const char* kSide[4] = {"graphics.dat/skybox/sky1.jpg", "graphics.dat/skybox/sky2.jpg",
                                  "graphics.dat/skybox/sky3.jpg", "graphics.dat/skybox/sky4.jpg"};
constexpr const char* kLayer = "graphics.dat/skybox/skylayer.jpg";

class SkyTest : public world_test::InDataDir {
 protected:
  void TearDown() override {
    // Some tests have already destroyed their sky by now, or replaced it, so this call must also
    // accept that there is none.
    DestroySkyBox();
    world_test::InDataDir::TearDown();
  }
  // The first arena's sky.
  static void ArenaZero() {
    // The numbers the tests rely on are the scales 1.0 above and 0.5 below the horizon, the sway
    // amplitude 60 for the upper half, the pair of zeros for the lower half and the raise of 5.
    CreateSkyBox(kSide[0], kSide[1], kSide[2], kSide[3], kLayer, nullptr, 1.0f, 0.5f, 1.0f, 60.0f, 0, 0,
                 5.0f);
  }
  static const MeshVertex* Highest(const Mesh* m) {
    // Starts from vertex 0, so the mesh must have at least one vertex. On equal heights the
    // earlier vertex is kept.
    const MeshVertex* top = &m->vertices[0];
    for (int i = 1; i < m->vertexCount; ++i)
      if (m->vertices[i].position.y > top->position.y) top = &m->vertices[i];
    return top;
  }
  static const MeshVertex* Lowest(const Mesh* m) {
    const MeshVertex* low = &m->vertices[0];
    for (int i = 1; i < m->vertexCount; ++i)
      if (m->vertices[i].position.y < low->position.y) low = &m->vertices[i];
    return low;
  }
};

float MeanY(const Face& f) {
  float y = 0;
  for (int k = 0; k < f.count; ++k) y += f.vertices[k]->position.y / float(f.count);
  return y;
}

TEST_F(SkyTest, FullDomeHasEveryBandAndItsPolesScaledAndRaised) {
  ArenaZero();
  SkyBox* sky = CurrentSky();
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->type, NODE_MESH);
  const Mesh* dome = sky->domeMesh;
  ASSERT_NE(dome, nullptr);
  // A closed surface of triangles has 2 * 58 - 4 = 112 faces for 58 vertices, so the two counts
  // fit a dome without gaps or doubled vertices.
  EXPECT_EQ(dome->vertexCount, 58);
  EXPECT_EQ(dome->faceCount, 112);
  // The top is 100 * 1.0 + 5 = 105 and the bottom -100 * 0.5 + 5 = -45.
  EXPECT_NEAR(Highest(dome)->position.y, 105.0f, 1e-3f);
  EXPECT_NEAR(Lowest(dome)->position.y, -45.0f, 1e-3f);
  // Faces use side materials 1 and 2 only, alternating by slice; normals
  // point inwards.
  int first = 0, second = 0;
  for (int f = 0; f < dome->faceCount; ++f) {
    const Face& face = dome->faces[f];
    // A face points at one of the sky's own materials, so comparing addresses tells which one;
    // each match adds 1.
    first += face.material == &sky->sideMaterials[0];
    second += face.material == &sky->sideMaterials[1];
    // This is the face's first corner, not its middle. Any point in the face's plane gives the
    // same sign, measured from the dome's centre, which the raise puts at y = 5.
    const Vec3 centre = face.vertices[0]->position;
    EXPECT_LT(Dot(face.normal, centre - Vec3(0, 5, 0)), 0.0f) << f;
  }
  EXPECT_EQ(first, 56);
  EXPECT_EQ(second, 56);
  EXPECT_EQ(sky->sideTextures[2] != nullptr, true);  // loaded, though no face uses it
  // The cloud layer: inside the dome, see-through at the horizon.
  ASSERT_NE(sky->layerMesh, nullptr);
  // The layer's top lies 50 above the raised centre, well below the dome's 105.
  EXPECT_NEAR(Highest(sky->layerMesh)->position.y, 55.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Highest(sky->layerMesh)->a, 0.5f);
  for (int i = 0; i < sky->layerMesh->vertexCount; ++i) {
    // The horizon is at y = 5 because of the raise; vertices there must have faded out completely.
    if (std::fabs(sky->layerMesh->vertices[i].position.y - 5.0f) < 1e-3f) {
      EXPECT_NEAR(sky->layerMesh->vertices[i].a, 0.0f, 1e-4f);
    }
  }
  EXPECT_EQ(sky->layerMaterials[1].transparency, 0);  // no sixth image
  EXPECT_EQ(sky->layerMaterials[0].transparency, 2);
  // The sky camera hangs with it in the sky scene.
  EXPECT_EQ(SkyCamera().root, &SkyScene());
  EXPECT_FLOAT_EQ(SkyCamera().nearZ, 0.0001f);
  EXPECT_FLOAT_EQ(SkyCamera().farZ, 1000.0f);
}

TEST_F(SkyTest, HalfDomesKeepOnlyTheirSide) {
  struct Case {
    const char* images[4];
    bool above;
  } cases[] = {{{kSide[0], kSide[1], nullptr, nullptr}, true},
               {{nullptr, nullptr, kSide[2], kSide[3]}, false}};
  for (const Case& c : cases) {
    // Leaving out a pair of images leaves out that half of the dome. With no raise the horizon is
    // at y = 0, so the sign of a face's mean height tells its half, even for faces that touch the
    // horizon.
    CreateSkyBox(c.images[0], c.images[1], c.images[2], c.images[3], nullptr, nullptr, 1, 1, 0, 0, 0,
                 0, 0);
    const Mesh* dome = CurrentSky()->domeMesh;
    EXPECT_EQ(dome->faceCount, 56);
    for (int f = 0; f < dome->faceCount; ++f) EXPECT_EQ(MeanY(dome->faces[f]) > 0.0f, c.above);
    EXPECT_EQ(CurrentSky()->layerMesh, nullptr);
  }
  SkyBox alone(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1, 1, 0, 0, 0, 0, 0);
  // A count of 2 in either place cannot make a dome, and the build reports 0.
  EXPECT_EQ(alone.BuildSkyDome(100.0f, 2, 8, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(alone.BuildSkyDome(100.0f, 8, 2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(SkyTest, SwaysWithTimeFromRestAndStaysAtTheViewsCentre) {
  ArenaZero();
  RecordingDevice device;
  CameraNode view;
  view.position = Vec3(900, 40, -300);  // the sky ignores where the view stands
  view.local.SetEulerRotation(0.2f, 0.5f, 0.0f);
  view.SetFov(1.2f);
  // 157.0796 is 100 times half of pi, a quarter turn of the sway: the sine is 1 and the cosine 0.
  // The pole therefore stands at x = 30, z = 0, while time 0 puts it at x = 0, z = 30.
  DrawSkyBox(&device, &view, 157.0796f);
  const MeshVertex* pole = Highest(CurrentSky()->domeMesh);
  EXPECT_NEAR(pole->position.x, 30.0f, 1e-3f);  // half the amplitude of 60
  EXPECT_NEAR(pole->position.z, 0.0f, 1e-3f);
  EXPECT_NEAR(Highest(CurrentSky()->layerMesh)->position.x, 30.0f, 1e-3f);
  // Vertices below the centre do not sway (the lower pair is 0).
  EXPECT_NEAR(Lowest(CurrentSky()->domeMesh)->position.x, 0.0f, 1e-5f);
  EXPECT_EQ(SkyCamera().WorldPosition().x, 0.0f);
  // One element of the matrix stands for the whole rotation, which the sky camera takes from the
  // view.
  EXPECT_EQ(SkyCamera().local.m[8], view.local.m[8]);
  EXPECT_FLOAT_EQ(SkyCamera().zoom, 1.2f);
  // Depth off around the sky, the layer after a flush.
  const std::vector<std::string> ops = device.Ops({"SetFog", "SetViewMatrix", "SetPerspective",
                                                   "SetWorldMatrix", "SetMaterial"});
  const std::vector<std::string> expected = {"SetRenderState", "DrawMesh",   "FramePhase",
                                             "DrawMesh",       "FramePhase", "SetRenderState"};
  EXPECT_EQ(ops, expected);
  // Checked on the full list, so state 8 is switched off before any other call and back on after
  // all of them.
  EXPECT_EQ(device.calls.front().args, (std::vector<double>{8, 0}));
  EXPECT_EQ(device.calls.back().args, (std::vector<double>{8, 1}));
  // Time 0: back at rest, no drift.
  DrawSkyBox(&device, &view, 0.0f);
  EXPECT_NEAR(Highest(CurrentSky()->domeMesh)->position.x, 0.0f, 1e-5f);
  EXPECT_NEAR(Highest(CurrentSky()->domeMesh)->position.z, 30.0f, 1e-3f);  // cos 0
}

TEST_F(SkyTest, StillSkiesNeverMoveAndOutlinesDrawEveryFace) {
  CreateSkyBox("graphics.dat/skybox/ghetto/skyb1.jpg", "graphics.dat/skybox/ghetto/skyb2.jpg",
               "graphics.dat/skybox/ghetto/skyb3.jpg", "graphics.dat/skybox/ghetto/skyb4.jpg", nullptr,
               nullptr, 0.6f, 0.6f, 0, 0, 0, 0, 0);
  SkyBox* sky = CurrentSky();
  std::vector<Vec3> before;
  for (int i = 0; i < sky->domeMesh->vertexCount; ++i) before.push_back(sky->domeMesh->vertices[i].position);
  RecordingDevice device;
  CameraNode view;
  for (float t : {0.0f, 5000.0f, 123456.0f}) DrawSkyBox(&device, &view, t);
  for (int i = 0; i < sky->domeMesh->vertexCount; ++i) {
    // Compared exactly and not within a tolerance: with zero amplitude not even a rounding error
    // may creep in, however large the time.
    EXPECT_EQ(sky->domeMesh->vertices[i].position.x, before[std::size_t(i)].x);
    EXPECT_EQ(sky->domeMesh->vertices[i].position.z, before[std::size_t(i)].z);
  }
  // The scale 0.6 on a radius of 100 with no raise.
  EXPECT_NEAR(Highest(sky->domeMesh)->position.y, 60.0f, 1e-3f);
  sky->drawMode = kDrawOutline;
  device.ClearCalls();
  DrawSkyBox(&device, &view, 0.0f);
  EXPECT_EQ(device.Count("Begin"), 112);
  // Each of the 112 faces is drawn on its own with five Vertex calls, 560 in all.
  EXPECT_EQ(device.Count("Vertex"), 112 * 5);
  EXPECT_EQ(device.Count("DrawMesh"), 0);
}

TEST_F(SkyTest, ASecondSkyReplacesTheFirstAndRaysPassItsScene) {
  ArenaZero();
  ArenaZero();
  int skies = 0;
  // The sky camera hangs in the same scene, so only mesh nodes are counted; each match adds 1.
  for (SceneNode* n = SkyScene().child; n != nullptr; n = n->next) skies += n->type == NODE_MESH;
  EXPECT_EQ(skies, 1);
  // A ray query through the sky scene's list sees no mesh node there.
  CameraNode view;
  RecordingDevice device;
  DrawSkyBox(&device, &view, 0.0f);
  Ray ray;
  ray.start = Vec3(0, 0, 0);
  // Straight up from inside the dome, a direction in which the sky stands, so 0 means the sky was
  // passed over.
  ray.direction = Vec3(0, 1, 0);
  RayHit hit;
  EXPECT_EQ(hit.CastScene(&SkyScene(), ray), 0);
  DestroySkyBox();
  EXPECT_EQ(CurrentSky(), nullptr);
  // The list is empty only if the sky camera has left the scene along with the sky.
  EXPECT_EQ(SkyScene().child, nullptr);
  DrawSkyBox(&device, &view, 0.0f);  // nothing without a sky
  UploadSkyBox(&device);
}

}  // namespace
