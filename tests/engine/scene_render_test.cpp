// Culling into lists (SceneRoot::Prepare) and drawing (SceneRoot::Render,
// MeshNode::Render) through the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/camera_node.h"
#include "engine/scene/light_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "tests/support/recording_device.h"

namespace {

using Ops = std::vector<std::string>;

std::vector<SceneNode*> ListOf(SceneNode* head) {
  std::vector<SceneNode*> nodes;
  for (SceneNode* n = head; n != nullptr; n = n->listLink) nodes.push_back(n);
  return nodes;
}

// A mesh node holding one triangle around its origin, radius 1.
MeshNode* Triangle(SceneNode* parent, const Vec3& at) {
  auto* node = new MeshNode(3, 1);
  Mesh& m = *node->mesh;
  m.vertices[0].position = Vec3(-1, 0, 0);
  m.vertices[1].position = Vec3(1, 0, 0);
  m.vertices[2].position = Vec3(0, 1, 0);
  for (int k = 0; k < 3; ++k) m.faces[0].vertices[k] = &m.vertices[k];
  node->UpdateBounds();
  node->position = at;
  node->AttachTo(parent);
  return node;
}

// A scene with a camera at the origin looking along +z.
struct Stage {
  SceneRoot scene;
  CameraNode camera;
  std::vector<SceneNode*> owned;
  Stage() { camera.AttachTo(&scene); }
  ~Stage() {
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) delete *it;
  }
  template <typename T>
  T* Own(T* node) {
    owned.push_back(node);
    return node;
  }
  MeshNode* Mesh(const Vec3& at, SceneNode* parent = nullptr) {
    return Own(Triangle(parent != nullptr ? parent : &scene, at));
  }
  void Frame() {
    scene.Update();
    scene.Prepare(&camera);
  }
  // Update, Prepare and Render on the device; Render's result.
  int DrawOn(RecordingDevice& device) {
    Frame();
    return scene.Render(&device, &camera);
  }
};

TEST(ScenePrepareTest, ANodeIsListedUpToTheCameraRadiusPlusItsOwn) {
  Stage stage;
  const float reach = stage.camera.radius + 1.0f;  // the triangles' radius is 1
  MeshNode* inside = stage.Mesh(Vec3(reach, 0, 0));  // exactly at the limit
  MeshNode* outside = stage.Mesh(Vec3(reach + 1.0f, 0, 0));
  stage.Frame();
  EXPECT_EQ(ListOf(stage.scene.renderList), std::vector<SceneNode*>{inside});
  (void)outside;
}

TEST(ScenePrepareTest, NodesBehindTheEyeOrBeyondFarAreDropped) {
  Stage stage;
  const float far = stage.camera.farZ;
  MeshNode* justBehind = stage.Mesh(Vec3(0, 0, -1.0f));   // behind by its radius
  MeshNode* behind = stage.Mesh(Vec3(0, 0, -2.0f));
  MeshNode* atFar = stage.Mesh(Vec3(0, 0, far + 1.0f));
  MeshNode* beyond = stage.Mesh(Vec3(0, 0, far + 2.0f));
  stage.Frame();
  const auto listed = ListOf(stage.scene.renderList);
  // The scene's children run newest attached first, and the list is pushed at
  // its head, so it holds the nodes in the order they were attached.
  EXPECT_EQ(listed, (std::vector<SceneNode*>{justBehind, atFar}));
  (void)behind;
  (void)beyond;
}

TEST(ScenePrepareTest, KindsFlagsAndListsFollowTheirRules) {
  Stage stage;
  MeshNode* hidden = stage.Mesh(Vec3(0, 0, 10));
  hidden->flags |= kNodeHidden;
  MeshNode* underHidden = stage.Mesh(Vec3(0, 0, 10), hidden);  // children still listed
  MeshNode* closed = stage.Mesh(Vec3(0, 0, 20));
  closed->flags |= kNodeNoDescend;
  stage.Mesh(Vec3(0, 0, 1), closed);  // hidden by its parent's flag
  MeshNode* tag = stage.Mesh(Vec3(0, 0, -5000));
  tag->type = NODE_UNCULLED;  // never culled
  MeshNode* gun = stage.Mesh(Vec3(0, 0, 5));
  gun->type = NODE_GUN;
  MeshNode* unbounded = stage.Mesh(Vec3(0, 0, -5000));
  unbounded->boundsFlags = 0;
  auto* lamp = stage.Own(new PointLight);
  lamp->flags |= kNodeHidden;  // lights are listed even when hidden
  lamp->position = Vec3(0, 0, 30);
  lamp->AttachTo(&stage.scene);
  SceneNode* plain = stage.Own(new SceneNode);
  plain->AttachTo(&stage.scene);
  stage.Frame();

  // Children are attached first, so the scene's child list runs newest to
  // oldest, and each list is pushed newest found first.
  EXPECT_EQ(ListOf(stage.scene.renderList),
            (std::vector<SceneNode*>{underHidden, closed, tag, unbounded}));
  EXPECT_EQ(ListOf(stage.scene.gunList), std::vector<SceneNode*>{gun});
  EXPECT_EQ(ListOf(stage.scene.lightList), std::vector<SceneNode*>{lamp});
  EXPECT_EQ(CurrentCamera(), &stage.camera);
}

TEST(ScenePrepareTest, LightsFarFromEverythingListedAreDropped) {
  Stage stage;
  stage.Mesh(Vec3(0, 0, 10));
  const float reach = 2.0f * 1.0f + stage.camera.radius + 100.0f;
  auto* near = stage.Own(new PointLight);
  near->position = Vec3(reach - 1.0f, 0, 0);
  near->AttachTo(&stage.scene);
  auto* far = stage.Own(new PointLight);
  far->position = Vec3(reach + 1.0f, 0, 0);
  far->AttachTo(&stage.scene);
  auto* sun = stage.Own(new DirectionalLight);
  sun->position = Vec3(1e6f, 0, 0);
  sun->AttachTo(&stage.scene);
  auto* second = stage.Own(new PointLight);
  second->AttachTo(&stage.scene);
  stage.Frame();
  // Kept in the order found: second, sun, near (the scene's children run
  // newest first).
  EXPECT_EQ(ListOf(stage.scene.lightList), (std::vector<SceneNode*>{second, sun, near}));
}

TEST(SceneRenderTest, DrawsInOrderOnTheDevice) {
  Stage stage;
  stage.scene.ambient[1] = 0.3f;
  stage.scene.fog.enabled = 1;
  MeshNode* a = stage.Mesh(Vec3(0, 0, 10));
  MeshNode* b = stage.Mesh(Vec3(2, 0, 20));
  auto* lamp = stage.Own(new PointLight);
  lamp->position = Vec3(0, 0, 15);
  lamp->AttachTo(&stage.scene);
  RecordingDevice device;
  ASSERT_EQ(stage.DrawOn(device), 1);

  EXPECT_EQ(device.Texts({"Project"}),
            (Ops{"SetFog(0.5, 0.5, 0.5, 1, 0.5, 1, 0.005)", "SetViewMatrix()",
                 "SetPerspective(1.5708, 1, 1, 1200)", "SetWorldMatrix()", "ClearLights()",
                 "AddLight()", "DrawMesh(1)", "SetWorldMatrix()", "ClearLights()",
                 "AddLight()", "DrawMesh(1)"}));
  EXPECT_EQ(device.Count("Project"), 16);  // eight box corners per mesh
  EXPECT_FLOAT_EQ(device.ambient[1], 0.3f);
  EXPECT_EQ(device.calls[1].object, &stage.camera.world);
  std::vector<const void*> meshes;
  for (const DeviceCall& call : device.calls)
    if (call.op == "DrawMesh") meshes.push_back(call.object);
  EXPECT_EQ(meshes, (std::vector<const void*>{a->mesh, b->mesh}));
  EXPECT_EQ(device.Last("AddLight")->object, lamp);
  EXPECT_EQ(stage.scene.drawnCount, 2);
}

TEST(SceneRenderTest, AnOrthographicCameraPassesItsWindow) {
  Stage stage;
  stage.camera.SetPerspective(0);
  stage.camera.SetWindow(1, -10);
  stage.camera.SetWindow(2, 20);
  stage.camera.SetWindow(3, 30);
  stage.camera.SetWindow(4, -40);
  RecordingDevice device;
  stage.DrawOn(device);
  EXPECT_EQ(device.Texts()[2], "SetOrtho(-10, 30, 20, -40, 1, 1200)");
}

TEST(SceneRenderTest, NothingIsDrawnWithAnotherScenesCamera) {
  Stage stage;
  stage.Mesh(Vec3(0, 0, 10));
  stage.Frame();
  SceneRoot other;
  CameraNode stranger;
  stranger.AttachTo(&other);
  RecordingDevice device;
  EXPECT_EQ(stage.scene.Render(&device, &stranger), 0);
  EXPECT_EQ(stage.scene.Render(nullptr, &stage.camera), 0);
  EXPECT_EQ(stage.scene.Render(&device, nullptr), 0);
  EXPECT_TRUE(device.calls.empty());
}

TEST(MeshNodeRenderTest, LightsMustShareALayerAndReachTheNode) {
  Stage stage;
  MeshNode* node = stage.Mesh(Vec3(0, 0, 10));
  node->layerMask = 1;
  auto* other = stage.Own(new PointLight);
  other->layerMask = 2;
  other->AttachTo(&stage.scene);
  auto* shortRange = stage.Own(new PointLight);
  shortRange->SetRange(5.0f);
  shortRange->position = Vec3(0, 0, 16.5f);  // 6.5 away: beyond range + radius
  shortRange->AttachTo(&stage.scene);
  auto* sun = stage.Own(new DirectionalLight);
  sun->position = Vec3(0, 0, 1e5f);
  sun->AttachTo(&stage.scene);
  RecordingDevice device;
  stage.DrawOn(device);
  EXPECT_EQ(device.Count("AddLight"), 1);
  EXPECT_EQ(device.Last("AddLight")->object, sun);
}

TEST(MeshNodeRenderTest, TheScreenBoxTestRejectsBoxesOffScreen) {
  struct Case {
    Vec3 at;
    float depth;  // half the box's extent along z
    bool drawn;
  } cases[] = {
      {{0, 0, 10}, 0, true},
      {{0, 0, -10}, 0, false},  // behind the eye: mirrored, then max depth < near
      {{40, 0, 10}, 0, false},  // off to the right
      {{0, -30, 10}, 0, false}, // below
      {{0, 0, 0.5f}, 0, false}, // nearer than the near plane
      {{0, 0, 0.5f}, 2, true},  // straddles the eye and the near plane
      {{0, 0, 1300}, 0, false}, // beyond far
  };
  for (const Case& c : cases) {
    Stage stage;
    MeshNode* node = stage.Mesh(c.at);
    node->boundsMin.z = -c.depth;
    node->boundsMax.z = c.depth;
    node->boundsFlags = 0;  // listed whatever the distance: only the box test decides
    RecordingDevice device;
    stage.DrawOn(device);
    EXPECT_EQ(device.Count("DrawMesh"), c.drawn ? 1 : 0)
        << c.at.x << " " << c.at.y << " " << c.at.z << " " << c.depth;
    EXPECT_EQ(stage.scene.drawnCount, c.drawn ? 1 : 0);
  }
}

TEST(MeshNodeRenderTest, DrawModesAndDebugDrawing) {
  Stage stage;
  MeshNode* node = stage.Mesh(Vec3(0, 0, 10));
  stage.Frame();
  RecordingDevice device;
  node->drawMode = kDrawNone;
  EXPECT_EQ(node->Render(&device, &stage.camera), 1);
  EXPECT_TRUE(device.calls.empty());
  EXPECT_EQ(node->Render(nullptr, &stage.camera), 0);

  node->drawMode = kDrawOutline;
  node->Render(&device, &stage.camera);
  EXPECT_EQ(device.Ops({"Project"}),
            (Ops{"SetWorldMatrix", "SetMaterial", "Begin", "Vertex", "Vertex", "Vertex", "Vertex",
                 "Vertex"}));
  EXPECT_EQ(device.calls.back().Text(), "Vertex(null)");
  EXPECT_EQ(device.Texts({"Project"})[6], "Vertex(-1, 0, 0)");  // the first again

  device.ClearCalls();
  node->drawMode = kDrawSolid;
  node->debugMask = kDebugBox | kDebugSphere | kDebugAxes | kDebugVertexNormals;
  stage.scene.debugMask = ~kDebugVertexNormals;
  node->Render(&device, &stage.camera);
  EXPECT_EQ(device.Count("DrawLines"), 12 + 3);
  EXPECT_EQ(device.Count("Begin"), 3);          // three circles...
  EXPECT_EQ(device.Count("Vertex"), 3 * 34);    // ...of 33 points and an end
}

TEST(CameraNodeRenderTest, AnotherCameraIsDrawnAsAGizmo) {
  Stage stage;
  auto* spare = stage.Own(new CameraNode);
  spare->flags &= ~kNodeHidden;
  spare->position = Vec3(0, 0, 50);
  spare->AttachTo(&stage.scene);
  RecordingDevice device;
  stage.DrawOn(device);
  EXPECT_EQ(device.Count("DrawLines"), 4);
  EXPECT_EQ(device.Count("DrawPolygon"), 4);
  const DeviceCall* material = device.Last("SetMaterial");
  ASSERT_NE(material, nullptr);
  EXPECT_FLOAT_EQ(material->material.alpha, 0.2f);
  EXPECT_EQ(material->material.sourceBlend, 4);
  device.ClearCalls();
  EXPECT_EQ(spare->Render(&device, spare), 0);
  EXPECT_TRUE(device.calls.empty());
}

}  // namespace
