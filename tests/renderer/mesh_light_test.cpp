// A mesh's light is kept between draws and given up as soon as anything it
// was computed from changes: each changed draw matches a draw without a
// kept light, pixel for pixel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/renderer/core_fixture.h"

namespace glr::test {
namespace {

// Each test describes the drawing inputs in a Scene, which Draw turns into one presented frame and
// one centre pixel. Passing the same key again lets the core reuse the light it kept for that
// mesh, while a null key forces fresh light to compare against. The core lives in the fixture, so
// kept light survives from one Draw to the next within a test.
struct Scene {
  M4 world = Identity();
  Rgb ambient{0.1f, 0.1f, 0.1f};
  std::vector<Light> lights{PointLight({0, 0, 4})};
  float z = 10.0f;            // the square's depth
  P3 normal{0, 0, -1};        // vertex normals
  P3 faceNormal{0, 0, -1};

  static Light PointLight(P3 at) {
    Light l;
    l.kind = 1;
    l.position = at;
    l.intensity = 0.5f;
    l.intensityOverRange = 0.02f;
    return l;
  }
};

class MeshLightTest : public CoreTest {
 public:
  // Draws the lit square (smooth or flat) and presents it; key null draws
  // without a kept light. Returns the centre pixel.
  Pixel Draw(const Scene& sc, int shading, const void* key) {
    core.FramePhase(0);
    core.Clear(15);
    LookForward();
    core.View().SetWorld(sc.world);
    core.SetAmbient(sc.ambient);
    // Draw runs many times on one core, so the lights of the previous call have to go before this
    // scene's are added.
    core.ClearLights();
    for (const Light& l : sc.lights) core.AddLight(l);
    const Surface s = core.Resolve(Plain(1, 1, 1, shading));
    TestVertex v[4] = {{-3, 3, sc.z, 0, 0, 0}, {3, 3, sc.z, 0, 0, 0}, {3, -3, sc.z, 0, 0, 0},
                       {-3, -3, sc.z, 0, 0, 0}};
    for (TestVertex& t : v) {
      t.d[3] = sc.normal.x;
      t.d[4] = sc.normal.y;
      t.d[5] = sc.normal.z;
    }
    const VertexRef refs[4] = {v[0].Ref(0), v[1].Ref(1), v[2].Ref(2), v[3].Ref(3)};
    core.BeginMesh(4, key, 1);
    core.MeshFace(s, refs, 4, sc.faceNormal, 0);
    core.EndMesh();
    Present();
    // The centre pixel stays inside the square under each change: half-size 3 spans 72 pixels each
    // way at depth 10, and still about 55 when the world moves it to depth 13.
    return At(320, 240);
  }
};

struct Change {
  const char* what;
  std::function<void(Scene&)> apply;
};

const Change kChanges[] = {
    {"light moved", [](Scene& s) { s.lights[0].position = {0, 2, 2}; }},
    {"light brighter", [](Scene& s) { s.lights[0].intensity = 1.0f; }},
    {"light colour", [](Scene& s) { s.lights[0].colour = {1, 0.2f, 0.2f}; }},
    {"second light", [](Scene& s) { s.lights.push_back(Scene::PointLight({0, -2, 3})); }},
    {"ambient", [](Scene& s) { s.ambient = {0.3f, 0.1f, 0.1f}; }},
    {"world moved", [](Scene& s) { s.world.m[14] = 3.0f; }},
    {"vertices moved", [](Scene& s) { s.z = 8.0f; }},
    {"normals tilted", [](Scene& s) { s.normal = {0, 0.6f, -0.8f}; s.faceNormal = s.normal; }},
};

TEST_F(MeshLightTest, KeptLightIsReusedAndRedoneWhenItsInputsChange) {
  for (int shading : {1, 2}) {
    for (const Change& c : kChanges) {
      Scene before;
      // Only the address of key is passed on, never its value. It may recur in the next iteration,
      // so the first draw can also meet light kept for the previous change.
      int key = 0;
      const Pixel first = Draw(before, shading, &key);
      const Pixel again = Draw(before, shading, &key);
      EXPECT_EQ(again.r, first.r) << c.what;
      EXPECT_EQ(again.g, first.g) << c.what;
      Scene after = before;
      c.apply(after);
      const Pixel kept = Draw(after, shading, &key);
      const Pixel fresh = Draw(after, shading, nullptr);
      SCOPED_TRACE(std::string(c.what) + (shading == 1 ? " flat" : " smooth"));
      EXPECT_EQ(kept.r, fresh.r);
      EXPECT_EQ(kept.g, fresh.g);
      EXPECT_EQ(kept.b, fresh.b);
      // Without a visible change, stale light would match fresh light too and the comparisons
      // above would prove nothing.
      EXPECT_FALSE(fresh.r == first.r && fresh.g == first.g && fresh.b == first.b)
          << "the change should show";
    }
  }
}

TEST_F(MeshLightTest, LightOfMeshesNoLongerDrawnIsDropped) {
  Scene sc;
  int a = 0, b = 0;
  Draw(sc, 2, &a);
  Draw(sc, 2, &b);
  EXPECT_EQ(core.KeptMeshLights(), 2u);
  // Drawing only a lets the light of b age out, while that of a stays because it is still in use.
  for (int i = 0; i < 200; ++i) Draw(sc, 2, &a);
  EXPECT_EQ(core.KeptMeshLights(), 1u);
}

}  // namespace
}  // namespace glr::test
