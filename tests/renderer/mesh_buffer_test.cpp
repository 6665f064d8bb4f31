// Engine meshes drawn from their vertex buffers look like the same meshes
// drawn face by face (up to rounding at edges), and a buffer is rebuilt
// exactly when something it was built from changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/render_device.h"
#include "engine/texture.h"
#include "renderer/gl/engine_records.h"
#include "tests/renderer/core_fixture.h"

namespace glr::test {
namespace {

// A grid of cells at depth z: quads and triangles over shared vertices, with
// varied vertex colours and normals, a few faces turned away from the eye.
std::unique_ptr<Mesh> Grid(float z, Material* const* materials, int materialCount,
                           int kSide = 6 /* cells per row */) {
  constexpr float kCell = 1.5f;
  auto mesh = std::make_unique<Mesh>((kSide + 1) * (kSide + 1), kSide * kSide * 3 / 2);
  for (int y = 0; y <= kSide; ++y)
    for (int x = 0; x <= kSide; ++x) {
      MeshVertex& v = mesh->vertices[y * (kSide + 1) + x];
      v.position = Vec3((x - kSide / 2.0f) * kCell, (kSide / 2.0f - y) * kCell, z + 0.3f * x);
      v.normal = Vec3(0.1f * (x - 3), 0.05f * (y - 3), -1.0f);
      v.r = 0.05f * x, v.g = 0.04f * y, v.b = 0.1f;
      v.a = 0.5f + 0.05f * x;
    }
  int f = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      MeshVertex* c[4] = {&mesh->vertices[y * (kSide + 1) + x],
                          &mesh->vertices[y * (kSide + 1) + x + 1],
                          &mesh->vertices[(y + 1) * (kSide + 1) + x + 1],
                          &mesh->vertices[(y + 1) * (kSide + 1) + x]};
      const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      // Even rows are quads; odd rows split each cell into two triangles.
      const int faces = y % 2 == 0 ? 1 : 2;
      for (int t = 0; t < faces; ++t) {
        Face& face = mesh->faces[f];
        const int order[2][3] = {{0, 1, 2}, {0, 2, 3}};
        face.SetVertexCount(faces == 1 ? 4 : 3);
        for (int k = 0; k < face.count; ++k) {
          const int corner = faces == 1 ? k : order[t][k];
          face.vertices[k] = c[corner];
          face.uv0[k] = uv[corner];
          face.uv1[k] = Vec2(uv[corner].v, uv[corner].u);
        }
        // Runs of one, two and three faces of a material.
        face.material = materials[(f / (1 + f % 3)) % materialCount];
        face.normal = Vec3(0, 0, (x + y) % 5 == 4 ? 1.0f : -1.0f);
        ++f;
      }
    }
  return mesh;
}

// The reference: each face through MeshFace, lit afresh (no kept light).
void DrawFaceByFace(RenderCore& core, const Mesh& mesh, const Material* fallback) {
  core.BeginMesh(static_cast<std::size_t>(mesh.vertexCount));
  for (std::int32_t f = 0; f < mesh.faceCount; ++f) {
    const Face& face = mesh.faces[f];
    const Surface s = core.Resolve(DescribeMaterial(face.material ? face.material : fallback));
    std::vector<VertexRef> refs;
    for (int k = 0; k < face.count; ++k)
      refs.push_back({reinterpret_cast<const float*>(face.vertices[k]),
                      reinterpret_cast<const float*>(&face.uv0[k]),
                      reinterpret_cast<const float*>(&face.uv1[k]),
                      static_cast<int>(face.vertices[k] - mesh.vertices)});
    core.MeshFace(s, refs.data(), face.count, {face.normal.x, face.normal.y, face.normal.z}, f);
  }
  core.EndMesh();
}

struct Look {
  const char* name;
  std::function<void(RenderCore&)> set;
};

// Camera, projection, fog and depth states the two ways must agree in.
const Look kLooks[] = {
    {"perspective", [](RenderCore&) {}},
    {"fog",
     [](RenderCore& c) {
       FogInfo fog;
       fog.enabled = true;
       fog.colour[0] = 0.9f, fog.colour[1] = 0.2f, fog.colour[2] = 0.4f;
       fog.start = 0.1f;
       fog.end = 0.9f;
       c.SetFog(fog);
     }},
    {"turned and moved",
     [](RenderCore& c) {
       M4 w = Identity();
       const float a = 0.4f;
       w.m[0] = std::cos(a), w.m[2] = std::sin(a), w.m[8] = -std::sin(a), w.m[10] = std::cos(a);
       w.m[12] = 1.5f, w.m[13] = -0.5f, w.m[14] = 2.0f;
       c.View().SetWorld(w);
       M4 camera = Identity();
       camera.m[12] = -1.0f;
       camera.m[14] = -3.0f;
       c.View().SetCameraWorld(camera);
     }},
    {"orthographic", [](RenderCore& c) { c.View().SetOrtho(-8, 6, 8, -6, 1, 60); }},
    {"viewport", [](RenderCore& c) {
       c.SetViewport({100, 60, 400, 300});
       c.View().SetViewport({100, 60, 400, 300});
     }},
    {"sky", [](RenderCore& c) { c.SetRenderState(8, 0); }},
};

class MeshBufferTest : public CoreTest {
 public:
  void SetUp() override {
    CoreTest::SetUp();
    checker.reset(Texture::Blank("checker", 8, 8, IMG_ARGB8888, 0));
    ASSERT_TRUE(checker && checker->pixels);
    for (int i = 0; i < 64; ++i) {
      const std::uint8_t c = ((i + i / 8) % 2) ? 255 : 90;
      const std::uint8_t texel[4] = {c, 200, static_cast<std::uint8_t>(255 - c), 255};
      std::memcpy(checker->pixels + i * 4, texel, 4);
    }
    ASSERT_TRUE(core.CreateTexture(SourceOf(checker.get())));
    smooth.texture = checker.get();
    smooth.colour[0] = 0.9f, smooth.colour[1] = 0.7f, smooth.colour[2] = 0.5f;
    flat.shading = kShadingFlat;
    flat.colour[0] = 0.3f, flat.colour[1] = 0.8f, flat.colour[2] = 0.6f;
    unlit.shading = kShadingNone;
    unlit.colour[0] = 0.7f, unlit.colour[1] = 0.1f, unlit.colour[2] = 0.9f;
    chrome.texture = chrome.texture2 = checker.get();
    chrome.stageCount = 2;
    chrome.transparency = 2;
    glass.SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
    glass.transparency = 1;
    glass.alpha = 0.5f;
    glass.colour[0] = 0.2f, glass.colour[1] = 0.9f, glass.colour[2] = 0.9f;
    twoSided.flags |= kMaterialTwoSided;
    twoSided.colour[0] = 1.0f;
    Material* all[] = {&smooth, &flat, &unlit, &chrome, &glass, &twoSided};
    mesh = Grid(12.0f, all, 6);
    lights[0].kind = 1;
    lights[0].position = {2, 3, 4};
    lights[0].intensity = 0.8f;
    lights[0].intensityOverRange = 0.02f;
    lights[1].kind = 0;
    lights[1].direction = {0.3f, -0.2f, 0.9f};
    lights[1].colour = {0.5f, 0.4f, 0.2f};
  }

  // One frame of the mesh under the look, drawn one way or the other, then
  // a translucent screen-wide polygon in front of it that sorts with the
  // mesh's translucent faces.
  std::vector<std::uint8_t> Frame(const Look& look, bool buffered) {
    core.FramePhase(0);
    core.SetClearColour(0.1f, 0.1f, 0.2f);
    core.Clear(15);
    LookForward(1.0f, 60.0f);
    core.SetFog({});
    core.SetRenderState(8, 1);
    core.SetViewport({0, 0, 640, 480});
    core.View().SetViewport({0, 0, 640, 480});
    core.SetAmbient({0.2f, 0.15f, 0.1f});
    core.ClearLights();
    for (const Light& l : lights) core.AddLight(l);
    look.set(core);
    for (const Mesh* m : {backdrop.get(), mesh.get()}) {
      if (!m) continue;
      if (buffered)
        core.DrawMesh(*m, nullptr);
      else
        DrawFaceByFace(core, *m, nullptr);
    }
    if (afterMeshes) afterMeshes();
    counted[buffered] = {core.polygonsIn, core.polygonsOut};
    core.SetMaterial(Blended(4, 5, 1, 0.3f));
    const TestVertex veil[4] = {{-4, 4, 12.5f, 1, 1, 0}, {4, 4, 12.5f, 1, 1, 0},
                                {4, -4, 12.5f, 1, 1, 0}, {-4, -4, 12.5f, 1, 1, 0}};
    const VertexRef refs[4] = {veil[0].Ref(), veil[1].Ref(), veil[2].Ref(), veil[3].Ref()};
    core.DrawPolygon(refs, 4);
    Present();
    return frame;
  }

  // Pixels more than a rounding step apart, and the largest difference.
  static std::pair<int, int> Differences(const std::vector<std::uint8_t>& a,
                                         const std::vector<std::uint8_t>& b) {
    int differing = 0, worst = 0;
    for (std::size_t i = 0; i + 2 < a.size(); i += 3) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[i + c] - b[i + c]));
      if (d > 2) ++differing;
      worst = std::max(worst, d);
    }
    return {differing, worst};
  }

  void ExpectSameAsFaceByFace(const Look& look, const std::string& when) {
    const std::vector<std::uint8_t> reference = Frame(look, false);
    const std::vector<std::uint8_t> buffered = Frame(look, true);
    const auto [differing, worst] = Differences(reference, buffered);
    // Edges may round to the other side; nothing else moves.
    EXPECT_LT(differing, 300) << when << " (worst " << worst << ")";
    EXPECT_EQ(counted[0], counted[1]) << when;
  }

  std::unique_ptr<Texture> checker;
  Material smooth, flat, unlit, chrome, glass, twoSided;
  std::unique_ptr<Mesh> mesh, backdrop;
  Light lights[2];
  std::pair<int, int> counted[2];
  std::function<void()> afterMeshes;  // runs in Frame right after the meshes
};

TEST_F(MeshBufferTest, BufferedMeshLooksLikeTheMeshDrawnFaceByFace) {
  // Small meshes are checked and listed in place, large ones on the helper.
  for (const int side : {6, 24}) {
    Material* all[] = {&smooth, &flat, &unlit, &chrome, &glass, &twoSided};
    mesh = Grid(12.0f, all, 6, side);
    for (const Look& look : kLooks)
      ExpectSameAsFaceByFace(look, std::string(look.name) + ", grid of " + std::to_string(side));
    // Something of every material is on screen: the comparison is not of two
    // empty frames.
    EXPECT_GT(counted[1].second, 30);
    EXPECT_LT(counted[1].second, counted[1].first);
  }
}

struct Change {
  const char* what;
  std::function<void(MeshBufferTest&)> apply;
};

const Change kChanges[] = {
    {"vertex moved", [](MeshBufferTest& t) { t.mesh->vertices[8].position.z -= 2.0f; }},
    {"vertex colour", [](MeshBufferTest& t) { t.mesh->vertices[9].r = 0.9f; }},
    {"vertex normal", [](MeshBufferTest& t) { t.mesh->vertices[10].normal = Vec3(0.7f, 0, -0.7f); }},
    {"texture coordinates", [](MeshBufferTest& t) { t.mesh->faces[0].uv0[1] = Vec2(3, 0); }},
    {"second coordinates", [](MeshBufferTest& t) { t.mesh->faces[9].uv1[2] = Vec2(0.5f, 2); }},
    {"face turned away", [](MeshBufferTest& t) { t.mesh->faces[3].normal = Vec3(0, 0, 1); }},
    {"face re-pointed",
     [](MeshBufferTest& t) { t.mesh->faces[5].vertices[0] = &t.mesh->vertices[20]; }},
    {"face material", [](MeshBufferTest& t) { t.mesh->faces[6].material = &t.unlit; }},
    {"material colour", [](MeshBufferTest& t) { t.smooth.colour[1] = 0.1f; }},
    {"material shading", [](MeshBufferTest& t) { t.flat.shading = kShadingSmooth; }},
    {"light moved", [](MeshBufferTest& t) { t.lights[0].position = {-3, 0, 6}; }},
};

TEST_F(MeshBufferTest, BufferIsRebuiltExactlyWhenItsSourcesChange) {
  // Small meshes are checked in place, large ones beside the GL submission.
  const float green = smooth.colour[1];
  const std::int32_t shading = flat.shading;
  const Light light = lights[0];
  for (const int side : {6, 24}) {
    SCOPED_TRACE("grid of " + std::to_string(side));
    // The changes of the round before are undone.
    smooth.colour[1] = green, flat.shading = shading, lights[0] = light;
    Material* all[] = {&smooth, &flat, &unlit, &chrome, &glass, &twoSided};
    mesh = Grid(12.0f, all, 6, side);
    const Look& still = kLooks[0];
    const std::size_t first = core.MeshBufferUploads();
    Frame(still, true);
    const std::size_t built = core.MeshBufferUploads();
    EXPECT_EQ(built, first + 1);
    for (int i = 0; i < 3; ++i) Frame(still, true);
    EXPECT_EQ(core.MeshBufferUploads(), built) << "an unchanged mesh is uploaded once";
    for (const Change& c : kChanges) {
      const std::size_t before = core.MeshBufferUploads();
      c.apply(*this);
      ExpectSameAsFaceByFace(still, c.what);
      EXPECT_EQ(core.MeshBufferUploads(), before + 1) << c.what;
    }
  }
}

TEST_F(MeshBufferTest, MeshesAreDrawnWithTheTexturesTheyHadWhenDrawn) {
  // A mesh large enough to be checked beside the submission of the one before.
  Material* textured[] = {&smooth};
  backdrop = Grid(40.0f, textured, 1, 40);
  mesh = Grid(12.0f, textured, 1, 24);
  const std::vector<std::uint8_t> before = Frame(kLooks[0], true);
  // The texture changes right after the meshes are drawn, before the frame
  // is presented: they still show it as it was.
  afterMeshes = [this] {
    for (int i = 0; i < 64; ++i) checker->pixels[i * 4 + 1] = 10;
    ASSERT_TRUE(core.CreateTexture(SourceOf(checker.get())));
  };
  EXPECT_EQ(Frame(kLooks[0], true), before);
  afterMeshes = nullptr;
  const auto [differing, worst] = Differences(Frame(kLooks[0], true), before);
  EXPECT_GT(differing, 1000) << "the next frame shows the new texture";
}

TEST_F(MeshBufferTest, MeshesMovedWithinTheSharedBufferKeepTheirOwnVertices) {
  // A large mesh behind, and in front one whose first face keeps changing its
  // number of corners, so its vertices move on and the buffer is repacked.
  Material* backdropMaterials[] = {&smooth, &flat, &unlit};
  backdrop = Grid(40.0f, backdropMaterials, 3, 40);
  ASSERT_GT(backdrop->faceCount * 3, 6000);
  Face& changing = mesh->faces[0];
  MeshVertex* corners[4] = {changing.vertices[0], changing.vertices[1], changing.vertices[2],
                            changing.vertices[3]};
  for (int i = 0; i < 80; ++i) {
    const int count = i % 2 ? 3 : 4;
    changing.SetVertexCount(count);
    for (int k = 0; k < count; ++k) {
      changing.vertices[k] = corners[k];
      changing.uv0[k] = Vec2(0.25f * k, 0.5f);
    }
    ExpectSameAsFaceByFace(kLooks[0], "frame " + std::to_string(i));
  }
  EXPECT_EQ(core.MeshBuffersKept(), 2u);
}

TEST_F(MeshBufferTest, MeshesOutsideTheirVertexArrayAndUndrawnBuffersAreHandled) {
  // A face whose corner is not in the mesh's array is drawn face by face.
  MeshVertex stray = mesh->vertices[3];
  stray.position.y += 1.0f;
  mesh->faces[2].vertices[1] = &stray;
  ExpectSameAsFaceByFace(kLooks[0], "vertex outside the array");
  EXPECT_EQ(core.MeshBufferUploads(), 0u);
  mesh->faces[2].vertices[1] = &mesh->vertices[1];
  Frame(kLooks[0], true);
  EXPECT_EQ(core.MeshBuffersKept(), 1u);
  // A mesh not drawn for a while gives its buffer up.
  for (int i = 0; i < 130; ++i) {
    core.FramePhase(0);
    core.FramePhase(2);
  }
  EXPECT_EQ(core.MeshBuffersKept(), 0u);
}

}  // namespace
}  // namespace glr::test
