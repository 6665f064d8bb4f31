/*
 * Writes small 3DS files into a scratch directory, loads them with Model3DS and checks the
 * resulting nodes, meshes, materials and poses. Well-formed scenes go through Write3ds, while
 * malformed ones are put together chunk by chunk with ChunkWriter3ds. The fixture installs a
 * texture source before a test loads anything, so no image files are needed, and it removes the
 * source and the model afterwards. Expected positions are in the engine's axes, where a file's (x,
 * y, z) has become (-x, z, -y), and lists are read newest first, so the last object written is at
 * index 0.
 */
#include "engine/model3ds/model_3ds.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/keyframe/key_track.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/render_device.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/light_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/texture.h"
#include "engine/texture_list.h"
#include "tests/support/scratch_dir.h"
#include "tools/writers/model_3ds_writer.h"

namespace {

namespace fs = std::filesystem;
using writers::Node3ds;
using writers::Scene3ds;

// Textures without image files: maps are blank textures of the format named
// by the file's first letter ('a': 32 bits with alpha, else 24), opacity
// files grey textures of 8 x 8 filled with 77.
Texture* BlankMap(TextureList* list, const char* path) {
  // A path already in the list gives back the same texture, so a map named twice is added once.
  if (Texture* t = list->Find(path)) return t;
  const std::string name = fs::path(path).filename().string();
  Texture* t = Texture::Blank(path, 8, 8, name[0] == 'a' ? IMG_ARGB8888 : IMG_RGB888, 0);
  list->Add(t);
  return t;
}
// Unlike BlankMap this adds nothing to the list, which lets a test count the maps alone. The level
// 77 is easy to recognise once it turns up as an alpha value.
Texture* GreyOpacity(const char* path, std::uint32_t flags) {
  Texture* t = Texture::Blank(path, 8, 8, IMG_GRAY8, flags);
  for (int i = 0; i < t->pixelCount; ++i) t->pixels[i] = 77;
  return t;
}
// The fixture passes the address of this table, so it has to outlive every load; at namespace
// scope it does.
const ModelTextureSource kBlankTextures{BlankMap, GreyOpacity};

// Holds one scratch directory and at most one loaded model per test. The texture source is a
// process-wide setting, so it is set before each test and reset after it to keep tests
// independent.
class Model3dsTest : public testing::Test {
 protected:
  void SetUp() override {
    SetModelTextureSource(&kBlankTextures);
  }
  void TearDown() override {
    SetModelTextureSource(nullptr);
    // A test may never call Load and leave this null. Clear comes before delete here and wherever
    // else a test drops its model.
    if (model_ != nullptr) {
      model_->Clear();
      delete model_;
    }
  }

  // Keeps the model in model_, which TearDown releases; the reference is valid until then. A
  // second call in the same test overwrites the pointer, so the first model has to be released
  // beforehand. The second constructor argument is the directory that texture names are resolved
  // against.
  Model3DS& Load(const writers::Bytes& bytes) {
    const std::string file = dir_.File("model.3ds");
    EXPECT_TRUE(writers::WriteFileBytes(file, bytes));
    model_ = new Model3DS(file.c_str(), dir_.File("").c_str());
    return *model_;
  }
  Model3DS& Load(const Scene3ds& scene) { return Load(writers::Write3ds(scene)); }

  ScratchDir dir_;
  Model3DS* model_ = nullptr;
};

writers::Object3ds Triangle(const std::string& name) {
  writers::Object3ds o;
  o.name = name;
  o.vertices = {{1, 2, 3}, {4, 2, 3}, {1, 5, 3}};
  o.faces = {{0, 1, 2, 0}};
  // Without a matrix the vertices are taken as they stand, so expected positions follow from the
  // axis change alone.
  o.writeMatrix = false;
  return o;
}

void ExpectVec(const Vec3& v, float x, float y, float z, float eps = 1e-5f) {
  EXPECT_NEAR(v.x, x, eps);
  EXPECT_NEAR(v.y, y, eps);
  EXPECT_NEAR(v.z, z, eps);
}

TEST_F(Model3dsTest, MissingFileLeavesAnEmptyFailedModel) {
  // Built directly, since Load would first write the file. The failed model must still answer its
  // queries and accept Clear.
  Model3DS model(dir_.File("none.3ds").c_str(), "");
  EXPECT_EQ(model.loadFailed, 1);
  EXPECT_EQ(model.root, nullptr);
  EXPECT_EQ(model.MeshObjectCount(), 0);
  EXPECT_EQ(model.MeshObjectAt(0), nullptr);
  model.Clear();
}

TEST_F(Model3dsTest, ConvertsAxesAndFaceOrder) {
  Scene3ds scene;
  writers::Object3ds o = Triangle("tri");
  o.mapping = {{0, 0.25f}, {1, 0.5f}, {0.5f, 1}};
  scene.objects = {o};
  Model3DS& model = Load(scene);
  EXPECT_EQ(model.loadFailed, 0);
  ASSERT_NE(model.root, nullptr);
  EXPECT_STREQ(model.root->name.CStr(), "Autodesk3DS");
  ASSERT_EQ(model.MeshObjectCount(), 1);
  MeshNode* node = model.MeshObjectAt(0);
  EXPECT_STREQ(node->name.CStr(), "tri");
  EXPECT_EQ(node->parent, model.root);
  const Mesh& mesh = *node->mesh;
  ASSERT_EQ(mesh.vertexCount, 3);
  ExpectVec(mesh.vertices[0].position, -1, 3, -2);  // (x, y, z) -> (-x, z, -y)
  const Face& face = mesh.faces[0];
  // The axis change mirrors the model, which reverses the turning direction of each triangle.
  // Reversing the corner order undoes that, so faces keep their front side.
  EXPECT_EQ(face.vertices[0], &mesh.vertices[2]);  // (a, b, c) -> (c, b, a)
  EXPECT_EQ(face.vertices[1], &mesh.vertices[1]);
  EXPECT_EQ(face.vertices[2], &mesh.vertices[0]);
  EXPECT_FLOAT_EQ(face.uv0[0].u, 0.5f);  // (u, -v) of vertex 2
  EXPECT_FLOAT_EQ(face.uv0[0].v, -1.0f);
  // Texture coordinates travel with their vertex: slot 2 now holds vertex 0, whose v of 0.25 is
  // negated.
  EXPECT_FLOAT_EQ(face.uv0[2].v, -0.25f);
  // A radius above 0 shows that loading has already computed the bounds.
  EXPECT_GT(node->radius, 0);
  // Faces without an assigned material share the reader's default one.
  ASSERT_NE(face.material, nullptr);
  // The default material is not entered in the model's list, so the count covers materials from
  // the file alone.
  EXPECT_EQ(model.materials.count, 0);
}

TEST_F(Model3dsTest, ObjectsListNewestFirstAndBadFacesAreDropped) {
  Scene3ds scene;
  writers::Object3ds empty = Triangle("empty");
  empty.faces.clear();
  writers::Object3ds bad = Triangle("bad");
  bad.faces = {{0, 1, 2, 0}, {0, 1, 9, 0}};  // index 9 does not exist
  bad.mapping = {{0, 0}};                    // shorter than the vertices: unused
  scene.objects = {Triangle("first"), empty, bad};
  Model3DS& model = Load(scene);
  ASSERT_EQ(model.MeshObjectCount(), 3);
  EXPECT_STREQ(model.MeshObjectAt(0)->name.CStr(), "bad");
  EXPECT_STREQ(model.MeshObjectAt(1)->name.CStr(), "empty");
  EXPECT_STREQ(model.MeshObjectAt(-5)->name.CStr(), "bad");
  EXPECT_STREQ(model.MeshObjectAt(2)->name.CStr(), "first");
  EXPECT_EQ(model.MeshObjectAt(3), nullptr);
  // An object without faces still gets a node and a mesh, so it takes up an index in the list.
  EXPECT_EQ(model.MeshObjectAt(1)->mesh->faceCount, 0);
  EXPECT_EQ(model.MeshObjectAt(0)->mesh->faceCount, 1);
  EXPECT_FLOAT_EQ(model.MeshObjectAt(0)->mesh->faces[0].uv0[0].u, 0);
}

TEST_F(Model3dsTest, MaterialsTakeColoursMarksAndBlend) {
  struct Case {
    std::uint16_t percent;
    bool additive;
    std::int32_t source, dest, transparency;
    float alpha;
  };
  // Alpha is 1 - percent / 100, so 40 gives 0.6. Transparency picks the source factor (4 instead
  // of 1) and the mode, while additive sets the destination factor to 1 whatever the percentage.
  const Case cases[] = {
      {0, false, 1, 0, 0, 1.0f},
      {40, false, 4, 5, 1, 0.6f},
      {0, true, 1, 1, 0, 1.0f},
      {40, true, 4, 1, 1, 0.6f},
  };
  Scene3ds scene;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    writers::Material3ds m;
    m.name = "m";
    m.name += std::to_string(i);
    m.transparencyPercent = cases[i].percent;
    m.additive = cases[i].additive;
    scene.materials.push_back(m);
  }
  scene.materials[0].diffuse = {255, 51, 0};
  scene.materials[0].shading = 1;
  scene.materials[0].twoSided = true;
  writers::Object3ds o = Triangle("tri");
  o.faces = {{0, 1, 2, 0}, {0, 2, 1, 0}, {1, 0, 2, 0}};
  // Groups name a material and list face numbers. Face 7 is ignored without disturbing face 1 in
  // the same group, and a name that matches no material leaves face 0 on the default.
  o.groups = {{"m3", {1, 7}}, {"nosuch", {0}}, {"m0", {2}}};  // face 7 does not exist
  scene.objects = {o};
  Model3DS& model = Load(scene);
  ASSERT_EQ(model.materials.count, 4);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Materials list newest first too.
    const Material& m = *model.materials.At(static_cast<std::int32_t>(3 - i));
    EXPECT_STREQ(m.name.CStr(), ("m" + std::to_string(i)).c_str());
    EXPECT_EQ(m.sourceBlend, cases[i].source) << i;
    EXPECT_EQ(m.destBlend, cases[i].dest) << i;
    EXPECT_EQ(m.transparency, cases[i].transparency) << i;
    EXPECT_FLOAT_EQ(m.alpha, cases[i].alpha) << i;
  }
  const Material& m0 = *model.materials.At(3);
  EXPECT_FLOAT_EQ(m0.colour[0], 1.0f);
  // Byte colours are divided by 255: 51 / 255 = 0.2.
  EXPECT_FLOAT_EQ(m0.colour[1], 0.2f);
  EXPECT_EQ(m0.shading, kShadingFlat);
  EXPECT_NE(m0.flags & kMaterialTwoSided, 0u);
  EXPECT_EQ(model.materials.At(2)->shading, kShadingSmooth);

  const Mesh& mesh = *model.MeshObjectAt(0)->mesh;
  EXPECT_EQ(mesh.faces[1].material, model.materials.At(0));  // m3
  EXPECT_EQ(mesh.faces[2].material, model.materials.At(3));  // m0
  EXPECT_NE(mesh.faces[0].material, nullptr);                // "nosuch": default
  EXPECT_NE(mesh.faces[0].material, model.materials.At(0));
}

// Colours and percentages are read by the id of their inner chunk, as
// exporters write them: bytes or floats, u16 or float; other ids leave the
// defaults (a new material's colour; no transparency).
TEST_F(Model3dsTest, ColourAndPercentChunksAreReadByTheirId) {
  struct Case {
    std::uint16_t colourChunk, percentChunk;
    std::uint16_t percentU16;
    float percentFloat;
    float r, g, b;  // expected colour
    float alpha;    // expected alpha; 1 with transparency mode 0
  };
  const Case cases[] = {
      {0x0011, 0x0030, 40, 0, 1.0f, 0.2f, 0.0f, 0.6f},
      {0x0012, 0x0030, 75, 0, 1.0f, 0.2f, 0.0f, 0.25f},
      {0x0010, 0x0031, 0, 40.0f, 0.25f, 0.5f, 0.125f, 0.6f},
      {0x0013, 0x0031, 0, 12.5f, 0.25f, 0.5f, 0.125f, 0.875f},
      {0x0010, 0x0030, 30, 0, 0.25f, 0.5f, 0.125f, 0.7f},
      {0x0011, 0x0031, 0, 0.0f, 1.0f, 0.2f, 0.0f, 1.0f},  // a zero float writes nothing
      {0x0042, 0x0042, 50, 0, -1, -1, -1, 1.0f},           // unknown ids: defaults (-1 below)
  };
  // Supplies the default colour to compare against, so the expectation follows the engine if that
  // default changes.
  const Material fresh;
  Scene3ds scene;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    writers::Material3ds m;
    m.name = "m";
    m.name += std::to_string(i);
    // The byte and float forms hold different colours, and the chunk id decides which is written,
    // so the result shows which form was read.
    m.diffuse = {255, 51, 0};
    m.diffuseFloats = {0.25f, 0.5f, 0.125f};
    m.diffuseChunk = cases[i].colourChunk;
    m.transparencyChunk = cases[i].percentChunk;
    m.transparencyPercent = cases[i].percentU16;
    m.transparencyFloat = cases[i].percentFloat;
    scene.materials.push_back(m);
  }
  scene.objects = {Triangle("tri")};
  Model3DS& model = Load(scene);
  ASSERT_EQ(model.materials.count, static_cast<std::int32_t>(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    // Undoes the newest-first order: with 7 cases, case 0 sits at index 6.
    const Material& m = *model.materials.At(static_cast<std::int32_t>(std::size(cases) - 1 - i));
    const float rgb[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(m.colour[k], rgb[k] < 0 ? fresh.colour[k] : rgb[k]) << k;
    EXPECT_FLOAT_EQ(m.alpha, c.alpha);
    EXPECT_EQ(m.transparency, c.alpha < 1.0f ? 1 : 0);
    EXPECT_EQ(m.sourceBlend, c.alpha < 1.0f ? kBlendSrcAlpha : kBlendOne);
  }
}

TEST_F(Model3dsTest, TextureMapsComeFromTheTextureList) {
  Scene3ds scene;
  writers::Material3ds plain, alpha, opaque;
  plain.name = "plain";
  plain.textureMap = "bricks.tga";
  plain.secondMap = "chrome.tga";
  alpha.name = "alpha";
  alpha.textureMap = "alpha.tga";
  opaque.name = "opacity";
  opaque.textureMap = "leaves.tga";
  opaque.opacityMap = "leaves_a.tga";
  scene.materials = {plain, alpha, opaque};
  Model3DS& model = Load(scene);
  ASSERT_EQ(model.materials.count, 3);
  const Material& p = *model.materials.At(2);
  ASSERT_NE(p.texture, nullptr);
  EXPECT_EQ(std::string(p.texture->name.CStr()), dir_.File("bricks.tga"));
  ASSERT_NE(p.texture2, nullptr);
  EXPECT_NE(p.flags & kMaterialSecondMap, 0u);
  // The texture's format alone decides here, as no material in this test sets a percentage: a map
  // with alpha switches to blending, a plain 24-bit map stays opaque.
  EXPECT_EQ(p.sourceBlend, 1);  // 24-bit maps carry no alpha
  const Material& a = *model.materials.At(1);
  EXPECT_EQ(a.sourceBlend, 4);
  EXPECT_EQ(a.destBlend, 5);
  const Material& o = *model.materials.At(0);
  ASSERT_NE(o.texture, nullptr);
  // The map was created with 24 bits, as its name starts with 'l'. Joining the opacity file turns
  // it into 32 bits, so there is an alpha byte to hold the grey level; byte 3 is that of the first
  // pixel.
  EXPECT_EQ(o.texture->format, IMG_ARGB8888);
  EXPECT_EQ(o.texture->pixels[3], 77);  // grey level became the alpha
  EXPECT_EQ(o.sourceBlend, 4);
  // The four are bricks, chrome, alpha and leaves.
  EXPECT_EQ(model.textures->count, 4);  // the opacity file is not kept
}

TEST_F(Model3dsTest, CamerasAndLights) {
  Scene3ds scene;
  writers::Camera3ds plain, ranged;
  plain.name = "plain";
  plain.lens = 50;
  ranged.name = "ranged";
  ranged.writeRanges = true;
  ranged.nearRange = 2;
  ranged.farRange = 300;
  writers::Light3ds lamp, bright;
  lamp.name = "lamp";
  lamp.position = {1, 2, 3};
  bright.name = "bright";
  bright.color = {0.5f, 0.25f, 1};
  bright.writeRanges = true;
  bright.outerRange = 50;
  bright.writeIntensity = true;
  bright.intensity = 1;
  scene.cameras = {plain, ranged};
  scene.lights = {lamp, bright};
  Model3DS& model = Load(scene);
  ASSERT_EQ(model.cameras.count, 2);
  const CameraNode& c = *model.cameras.At(1);
  EXPECT_STREQ(c.name.CStr(), "plain");
  // 2.1445 is 1 / tan(25 degrees), half of the 50 given above; the field of view track of an
  // animated camera leads to a zoom of the same form.
  EXPECT_NEAR(c.zoom, 2.1445f, 1e-4f);
  // A camera without ranges gets a far distance of 1000; one with ranges takes it from the file.
  EXPECT_FLOAT_EQ(c.farZ, 1000.0f);
  EXPECT_FLOAT_EQ(model.cameras.At(0)->farZ, 300.0f);

  ASSERT_EQ(model.LightCount(), 2);
  const LightNode& l = *model.LightAt(1);
  EXPECT_STREQ(l.name.CStr(), "lamp");
  ExpectVec(l.position, -1, 3, -2);
  EXPECT_FLOAT_EQ(l.range, 300.0f);
  // Intensities are scaled by 1.8 on loading. A light that gives none counts as 2.2, while the
  // other light's 1 becomes 1.8. The range likewise falls back to 300.
  EXPECT_FLOAT_EQ(l.intensity, 2.2f * 1.8f);
  EXPECT_FLOAT_EQ(l.colour[0], 1.0f);
  const LightNode& b = *model.LightAt(0);
  EXPECT_FLOAT_EQ(b.range, 50.0f);
  EXPECT_FLOAT_EQ(b.intensity, 1.8f);
  EXPECT_FLOAT_EQ(b.colour[1], 0.25f);
}

TEST_F(Model3dsTest, MatrixMovesVerticesIntoObjectSpace) {
  Scene3ds scene;
  writers::Object3ds o = Triangle("moved");
  o.vertices = {{6, 6, 7}, {5, 8, 7}, {5, 6, 10}};
  o.writeMatrix = true;
  // Nine values of an identity rotation, then the origin (5, 6, 7). Vertex (5, 8, 7) less the
  // origin is (0, 2, 0), and the axis change makes that (0, 0, -2); the origin has to come off
  // before the axes change.
  o.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};
  scene.objects = {o};
  Model3DS& model = Load(scene);
  const Mesh& mesh = *model.MeshObjectAt(0)->mesh;
  ExpectVec(mesh.vertices[0].position, -1, 0, 0);
  ExpectVec(mesh.vertices[1].position, 0, 0, -2);
  ExpectVec(mesh.vertices[2].position, 0, 3, 0);
}

// The hierarchy is body, then the dummy "hand", then arm, linked by id and not by name. The
// remaining nodes cover a self-parented mesh, a camera with its target, and a node without an
// object. Both keyframer tests load this scene, so a changed key alters the expectations of both.
Scene3ds AnimatedScene() {
  Scene3ds scene;
  scene.objects = {Triangle("body"), Triangle("arm"), Triangle("loop")};
  writers::Camera3ds cam;
  cam.name = "cam";
  scene.cameras = {cam};
  scene.writeKeyframer = true;
  scene.endFrame = 20;
  Node3ds body;
  body.name = "body";
  body.id = 0;
  body.position = {{0, {1, 2, 3}, {}}, {20, {11, 2, 3}, {}}};
  // Each key adds to the turn before it: 0, then 0.5, then 1.0 rad in total at frame 20.
  body.rotation = {{0, 0, {0, 0, 1}, {}}, {10, 0.5f, {0, 0, 1}, {}}, {20, 0.5f, {0, 0, 1}, {}}};
  Node3ds dummy;
  dummy.kind = Node3ds::Kind::Dummy;
  dummy.name = "$$$DUMMY";
  // The dummy has no object in the file, and its node is known by the instance name instead.
  dummy.instanceName = "hand";
  dummy.id = 1;
  dummy.parent = 0;
  Node3ds arm;
  arm.name = "arm";
  arm.id = 2;
  arm.parent = 1;
  arm.writePivot = true;
  arm.pivot = {1, 0, 0};
  arm.roll = {{0, 90, {}}};
  Node3ds loop;  // its own parent: hangs under the root
  loop.name = "loop";
  loop.id = 3;
  loop.parent = 3;
  Node3ds camNode;
  camNode.kind = Node3ds::Kind::Camera;
  camNode.name = "cam";
  camNode.id = 4;
  camNode.fov = {{0, 90, {}}};
  Node3ds target;
  target.kind = Node3ds::Kind::Target;
  // Shares the camera's name on purpose: the name ties the two together, and the node kind tells
  // them apart.
  target.name = "cam";
  target.id = 5;
  target.position = {{0, {0, 10, 0}, {}}};
  Node3ds ghost;  // names no object: read and ignored
  ghost.name = "ghost";
  ghost.id = 6;
  ghost.position = {{0, {9, 9, 9}, {}}};
  scene.nodes = {body, dummy, arm, loop, camNode, target, ghost};
  return scene;
}

// Finds nodes by name so that tests do not depend on list order. Gives null when nothing matches,
// so callers assert the result before using it.
MeshNode* MeshNamed(const Model3DS& model, const char* name) {
  for (int i = 0; i < model.MeshObjectCount(); ++i)
    if (std::string(model.MeshObjectAt(i)->name.CStr()) == name) return model.MeshObjectAt(i);
  return nullptr;
}

TEST_F(Model3dsTest, KeyframerBuildsTheHierarchyAndPosesFrameZero) {
  Model3DS& model = Load(AnimatedScene());
  EXPECT_EQ(model.frameCount, 20);
  MeshNode* body = MeshNamed(model, "body");
  MeshNode* arm = MeshNamed(model, "arm");
  MeshNode* loop = MeshNamed(model, "loop");
  ASSERT_TRUE(body && arm && loop);
  EXPECT_EQ(body->parent, model.root);
  ASSERT_NE(arm->parent, nullptr);
  EXPECT_STREQ(arm->parent->name.CStr(), "hand");
  EXPECT_EQ(arm->parent->parent, body);
  EXPECT_EQ(loop->parent, model.root);
  // Loading already poses frame 0; no ApplyFrame call was needed to get the first position key,
  // (1, 2, 3), into engine axes.
  ExpectVec(body->position, -1, 3, -2);

  // The pivot (1, 0, 0) -> (-1, 0, 0) is taken off the arm's vertices.
  ExpectVec(arm->mesh->vertices[0].position, 0, 3, -2);
  // Roll 90 degrees: the local X axis turns onto -Y.
  EXPECT_NEAR(arm->local.m[0], 0, 1e-5f);
  EXPECT_NEAR(std::fabs(arm->local.m[1]), 1, 1e-5f);

  const CameraNode& cam = *model.cameras.At(0);
  EXPECT_NEAR(cam.zoom, 1.0f, 1e-5f);  // 1 / tan(45 degrees)
  ASSERT_NE(cam.target, nullptr);
  EXPECT_STREQ(cam.target->name.CStr(), "cam");
  // The target's key (0, 10, 0) goes through the same axis change as vertices do.
  ExpectVec(cam.target->position, 0, 0, -10);
}

TEST_F(Model3dsTest, ApplyFrameMovesAndTurnsObjects) {
  Model3DS& model = Load(AnimatedScene());
  MeshNode* body = MeshNamed(model, "body");
  model.ApplyFrame(10);
  // Frame 10 is halfway between the keys at 0 and 20, so the file's x is (1 + 11) / 2 = 6, which
  // the axis change negates.
  ExpectVec(body->position, -6, 3, -2);
  // Rotation keys are relative: 0.5 rad about the file's z by frame 10.
  // File z is the engine's y, and the axis conversion flips the turn.
  const float c = std::cos(0.5f), s = std::sin(0.5f);
  EXPECT_NEAR(body->local.m[0], c, 1e-4f);
  EXPECT_NEAR(std::fabs(body->local.m[2]), s, 1e-4f);
  // The engine's y is the axis of the turn, so its own entry in the matrix stays 1.
  EXPECT_FLOAT_EQ(body->local.m[5], 1);
  model.ApplyFrame(20);
  // The pose comes from the tracks, not from the previous pose: adding the full turn of 1.0 to the
  // 0.5 already applied would give 1.5.
  EXPECT_NEAR(body->local.m[0], std::cos(1.0f), 1e-4f);
  ExpectVec(body->position, -11, 3, -2);
}

TEST_F(Model3dsTest, ParentLoopsHangUnderTheRoot) {
  Scene3ds scene;
  scene.objects = {Triangle("a"), Triangle("b")};
  scene.writeKeyframer = true;
  Node3ds a, b;
  a.name = "a";
  a.id = 1;
  a.parent = 2;
  b.name = "b";
  b.id = 2;
  b.parent = 1;
  scene.nodes = {a, b};
  Model3DS& model = Load(scene);
  MeshNode* na = MeshNamed(model, "a");
  MeshNode* nb = MeshNamed(model, "b");
  ASSERT_TRUE(na && nb);
  // One of the two takes the other as parent; the other cannot and hangs
  // under the root, so the tree has no loop.
  const bool aUnderB = na->parent == nb;
  // Written to hold whichever node is linked first, as the order of linking is not part of the
  // contract.
  EXPECT_EQ(aUnderB ? nb->parent : na->parent, model.root);
  EXPECT_TRUE(aUnderB || nb->parent == na);
}

// A chunk header and body by hand, for malformed files.
writers::Bytes Chunks(void (*build)(writers::ChunkWriter3ds&)) {
  // Takes a plain function pointer, so the lambdas in the case table must not capture anything.
  writers::ChunkWriter3ds w;
  build(w);
  return w.Data();
}

// Damage inside a file is not a load failure: what was read before the bad spot is kept,
// loadFailed stays 0, and each case states how many meshes remain.
TEST_F(Model3dsTest, MalformedChunksAreCutAtTheirBounds) {
  struct Case {
    const char* what;
    void (*build)(writers::ChunkWriter3ds&);
    int meshes;
  };
  const Case cases[] = {
      {"object name without NUL",
       [](writers::ChunkWriter3ds& w) {
         w.Begin(0x4D4D);
         w.Begin(0x3D3D);
         w.Begin(0x4000);
         // Raw adds no terminator, so the name runs to the end of its chunk and the object is not
         // created.
         w.Raw("abc", 3);
         w.End();
         w.End();
         w.End();
       },
       0},
      {"chunk length under 6 ends the container",
       [](writers::ChunkWriter3ds& w) {
         w.Begin(0x4D4D);
         // The header is written by hand because Begin and End would fill in a correct length. A
         // header alone takes 2 + 4 = 6 bytes, so a length of 3 would end inside it.
         w.U16(0x3D3D);
         w.U32(3);
         w.End();
       },
       0},
      {"chunk past its parent ends the container",
       [](writers::ChunkWriter3ds& w) {
         w.Begin(0x4D4D);
         w.Begin(0x3D3D);
         w.Begin(0x4000);
         w.Name("x");
         w.Begin(0x4100);
         // The inner chunk claims 5000 bytes that its parent does not have. The mesh chunk around
         // it has already been entered, so one mesh without this data remains.
         w.U16(0x4110);
         w.U32(5000);
         w.End();
         w.End();
         w.End();
         w.End();
       },
       1},
      {"counts beyond the bytes left are cut",
       [](writers::ChunkWriter3ds& w) {
         w.Begin(0x4D4D);
         w.Begin(0x3D3D);
         w.Begin(0x4000);
         w.Name("x");
         w.Begin(0x4100);
         w.Begin(0x4110);
         // Promises 60000 vertices but supplies 9 floats, enough for 3. The face list below does
         // the same with 4 values, 0, 1, 2, 0, which make one face of three corners and a closing
         // value.
         w.U16(60000);
         for (int i = 0; i < 9; ++i) w.Float(static_cast<float>(i));
         w.End();
         w.Begin(0x4120);
         w.U16(60000);
         for (int i = 0; i < 4; ++i) w.U16(static_cast<std::uint16_t>(i % 3));
         w.End();
         w.End();
         w.End();
         w.End();
         w.End();
       },
       1},
      {"tracks and meshes outside any object are skipped",
       [](writers::ChunkWriter3ds& w) {
         w.Begin(0x4D4D);
         // These chunks normally sit inside a named object; placed directly under the main chunk
         // they have nothing to attach to. The track further down likewise comes without a node
         // name.
         w.Begin(0x4100);
         w.End();
         w.Begin(0x4700);
         w.End();
         w.Begin(0x4600);
         w.End();
         w.Begin(0xB000);
         w.Begin(0xB002);
         w.Begin(0xB020);
         w.U16(0);
         w.U32(0);
         w.U32(0);
         w.U32(70000);  // more keys than bytes
         w.U32(0);
         w.U16(0);
         w.End();
         w.End();
         w.End();
         w.End();
       },
       0},
      {"truncated file",
       [](writers::ChunkWriter3ds& w) {
         // The header claims 100 bytes while the file holds 8, and the inner chunk stops after its
         // id, before its length.
         w.U16(0x4D4D);
         w.U32(100);
         w.U16(0x3D3D);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture tracks one model, so the one from the previous case is released before Load
    // replaces the pointer.
    if (model_ != nullptr) {
      model_->Clear();
      delete model_;
      model_ = nullptr;
    }
    Model3DS& model = Load(Chunks(c.build));
    EXPECT_EQ(model.loadFailed, 0);
    EXPECT_EQ(model.MeshObjectCount(), c.meshes);
  }
  // The last mesh case kept the three whole vertices and the one whole face.
}

TEST_F(Model3dsTest, DeepNestingStopsAt64Levels) {
  writers::ChunkWriter3ds w;
  w.Begin(0x4D4D);
  // The main chunk is nested in itself 100 times, which puts the time chunk at level 103. Were it
  // read, the frame count would be 99.
  for (int i = 0; i < 100; ++i) w.Begin(0x4D4D);
  w.Begin(0xB000);
  w.Begin(0xB008);
  w.U32(0);
  w.U32(99);
  // One End for each Begin: 1 + 100 + 2 = 103.
  for (int i = 0; i < 103; ++i) w.End();
  Model3DS& model = Load(w.Data());
  EXPECT_EQ(model.frameCount, 0);  // the time chunk lies too deep to be read
}

}  // namespace
