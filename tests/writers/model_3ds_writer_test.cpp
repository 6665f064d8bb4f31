// Cross-checks the 3DS writer against an independent reader (assimp).
#include "tools/writers/model_3ds_writer.h"

#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <assimp/Importer.hpp>
#include <cmath>
#include <string>
#include <vector>

namespace {

using writers::Float3;
using writers::Node3ds;
using writers::Scene3ds;

using Triangle = std::array<Float3, 3>;

// Rounded so float noise does not break the comparison of sorted lists.
Float3 Rounded(Float3 p) {
  // Three decimals are kept, so 0.12345 becomes 0.123. A tiny negative value turns into -0, which
  // still compares equal to 0.
  for (float& f : p) f = std::round(f * 1000.0f) / 1000.0f;
  return p;
}

// Computes the triangles the importer should report, with the face indices already resolved to
// positions. Vertex numbering therefore does not matter, but the order of the corners within a
// face does.
std::vector<Triangle> ExpectedTriangles(const Scene3ds& scene) {
  std::vector<Triangle> out;
  for (const writers::Object3ds& o : scene.objects) {
    // With a keyframer the vertices move into the object's space (origin and
    // pivot taken off, identity axes here); without one they stay as written.
    Float3 shift{0, 0, 0};
    // For the box in the keyframed scene, origin {5, 6, 7} plus pivot {0.5, 0.5, 0} gives a shift
    // of {5.5, 6.5, 7}, so its vertex {0, 0, 1} is expected at {-5.5, -6.5, -6}.
    if (scene.writeKeyframer) {
      if (o.writeMatrix) shift = {o.matrix[9], o.matrix[10], o.matrix[11]};
      for (const Node3ds& n : scene.nodes)
        if (n.name == o.name && n.writePivot)
          for (int k = 0; k < 3; ++k) shift[k] += n.pivot[k];
    }
    auto local = [&](std::uint16_t i) {
      const Float3& v = o.vertices[i];
      return Rounded({v[0] - shift[0], v[1] - shift[1], v[2] - shift[2]});
    };
    for (const writers::Face3ds& f : o.faces) out.push_back({local(f.a), local(f.b), local(f.c)});
  }
  // The importer may split an object into several meshes, so the order of the faces means nothing.
  // Sorting both lists makes them comparable, and a lost or doubled triangle still shows.
  std::sort(out.begin(), out.end());
  return out;
}

// Flattens the meshes into one list and leaves the node transformations out, so the positions stay
// in the space the mesh data uses. ExpectedTriangles has to work in that same space.
std::vector<Triangle> ImportedTriangles(const aiScene& scene) {
  std::vector<Triangle> out;
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    const aiMesh& mesh = *scene.mMeshes[m];
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      Triangle t;
      for (int k = 0; k < 3; ++k) {
        const aiVector3D& v = mesh.mVertices[mesh.mFaces[f].mIndices[k]];
        t[k] = Rounded({v.x, v.y, v.z});
      }
      out.push_back(t);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Searches depth first and checks a node before its children, so of several nodes with one name
// the first in that order wins. Returns null when the name is not in the tree.
const aiNode* FindNode(const aiNode* node, const std::string& name) {
  if (name == node->mName.C_Str()) return node;
  for (unsigned i = 0; i < node->mNumChildren; ++i)
    if (const aiNode* found = FindNode(node->mChildren[i], name)) return found;
  return nullptr;
}

// Compares everything assimp reports with what the writer was given.
void CrossCheck(const Scene3ds& scene) {
  const writers::Bytes bytes = writers::Write3ds(scene);
  Assimp::Importer importer;
  // Data in memory has no file extension, so the "3ds" hint names the format. The flags are 0 to
  // keep post-processing from changing the geometry. The importer owns the scene, so it has to
  // live until the last check.
  const aiScene* imported = importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, "3ds");
  ASSERT_NE(imported, nullptr) << importer.GetErrorString();

  EXPECT_EQ(ImportedTriangles(*imported), ExpectedTriangles(scene));

  // Only the counts are compared: the box has two groups of one face each and two faces, so it is
  // fully grouped. An object without groups has 0 against 2, which brings in the one extra default
  // material.
  bool allGrouped = true;
  for (const auto& o : scene.objects) {
    std::size_t grouped = 0;
    for (const auto& g : o.groups) grouped += g.faces.size();
    allGrouped = allGrouped && grouped == o.faces.size();
  }
  // Faces without a material get assimp's default material.
  EXPECT_EQ(imported->mNumMaterials, scene.materials.size() + (allGrouped ? 0 : 1));
  for (const writers::Material3ds& m : scene.materials) {
    const aiMaterial* found = nullptr;
    for (unsigned i = 0; i < imported->mNumMaterials; ++i) {
      aiString name;
      imported->mMaterials[i]->Get(AI_MATKEY_NAME, name);
      if (m.name == name.C_Str()) found = imported->mMaterials[i];
    }
    ASSERT_NE(found, nullptr) << m.name;
    aiColor3D diffuse;
    found->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
    EXPECT_NEAR(diffuse.r, m.diffuse[0] / 255.0f, 1e-3f);
    EXPECT_NEAR(diffuse.g, m.diffuse[1] / 255.0f, 1e-3f);
    EXPECT_NEAR(diffuse.b, m.diffuse[2] / 255.0f, 1e-3f);
    float opacity = 1;
    found->Get(AI_MATKEY_OPACITY, opacity);
    // Transparency is a percentage and opacity a fraction: 40 percent transparent must come back
    // as 0.6.
    EXPECT_NEAR(opacity, (100 - m.transparencyPercent) / 100.0f, 1e-4f) << m.name;
    int shading = 0;
    found->Get(AI_MATKEY_SHADING_MODEL, shading);
    EXPECT_EQ(shading == aiShadingMode_Flat, m.shading == 1) << m.name;
    // Holds a reference to the name inside m, which outlives the loop below.
    struct Map {
      aiTextureType type;
      const std::string& file;
    };
    for (const Map& map :
         {Map{aiTextureType_DIFFUSE, m.textureMap}, Map{aiTextureType_OPACITY, m.opacityMap}}) {
      aiString file;
      // If the material has no such texture the string stays empty, which is what an unset map
      // name must match.
      found->GetTexture(map.type, 0, &file);
      EXPECT_EQ(map.file, file.C_Str()) << m.name;
    }
  }

  ASSERT_EQ(imported->mNumLights, scene.lights.size());
  // Lights, like the cameras below, are matched by index, so the import has to keep the order in
  // which they were written.
  for (unsigned i = 0; i < imported->mNumLights; ++i) {
    const aiLight& l = *imported->mLights[i];
    const writers::Light3ds& w = scene.lights[i];
    EXPECT_EQ(w.name, l.mName.C_Str());
    EXPECT_EQ(Rounded({l.mPosition.x, l.mPosition.y, l.mPosition.z}), Rounded(w.position));
    EXPECT_EQ(Rounded({l.mColorDiffuse.r, l.mColorDiffuse.g, l.mColorDiffuse.b}), Rounded(w.color));
  }
  ASSERT_EQ(imported->mNumCameras, scene.cameras.size());
  for (unsigned i = 0; i < imported->mNumCameras; ++i) {
    const aiCamera& c = *imported->mCameras[i];
    EXPECT_EQ(scene.cameras[i].name, c.mName.C_Str());
    EXPECT_EQ(Rounded({c.mPosition.x, c.mPosition.y, c.mPosition.z}),
              Rounded(scene.cameras[i].position));
  }

  // Keyframed objects are placed at their first position key.
  for (const Node3ds& n : scene.nodes) {
    // Only object nodes with at least one position key have a placement to compare; dummies,
    // cameras, targets and lights are passed over.
    if (n.kind != Node3ds::Kind::Object || n.position.empty()) continue;
    const aiNode* node = FindNode(imported->mRootNode, n.name);
    ASSERT_NE(node, nullptr) << n.name;
    // The translation is in the fourth column, a4, b4 and c4. It is the node's own transformation,
    // so for a child it is relative to the parent, as the keys are.
    const aiMatrix4x4& t = node->mTransformation;
    EXPECT_EQ(Rounded({t.a4, t.b4, t.c4}), Rounded(n.position[0].value)) << n.name;
  }
}

// Two triangles that share the edge between vertices 1 and 2. The fourth corner is 2 higher than
// the others, so the faces lie in different planes and cannot be mistaken for each other.
writers::Object3ds Quad(const std::string& name, float z) {
  writers::Object3ds o;
  o.name = name;
  o.vertices = {{0, 0, z}, {1, 0, z}, {0, 1, z}, {1, 1, z + 2}};
  o.faces = {{0, 1, 2, 7}, {1, 3, 2, 7}};
  return o;
}

// Builds four scenes of growing content and cross-checks them in turn. From the third on, a scene
// starts as a copy of the one before, so a failure that first shows in a later scene points to
// what was added there.
TEST(Model3dsWriter, AssimpReadsEveryKindOfFile) {
  Scene3ds meshOnly;
  {
    writers::Object3ds o = Quad("plain", 0);
    o.writeMatrix = false;
    meshOnly.objects = {o, Quad("second", 5)};
  }

  Scene3ds materials;
  {
    writers::Material3ds red;
    red.name = "red";
    red.diffuse = {255, 0, 0};
    red.transparencyPercent = 40;
    red.additive = true;
    red.twoSided = true;
    red.textureMap = "skin.tga";
    red.opacityMap = "skin_a.tga";
    red.secondMap = "chrome.tga";
    writers::Material3ds blue;
    blue.name = "blue";
    blue.diffuse = {0, 64, 255};
    blue.shading = 1;
    writers::Object3ds o = Quad("box", 1);
    o.mapping = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Identity axes followed by the origin {5, 6, 7}. ExpectedTriangles can only subtract an
    // origin, so a rotated matrix here would need more work there.
    o.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};
    o.groups = {{"red", {0}}, {"blue", {1}}};
    materials.materials = {red, blue};
    materials.objects = {o};
  }

  Scene3ds lightsAndCameras = materials;
  {
    writers::Light3ds lamp;
    lamp.name = "lamp";
    lamp.position = {1, 2, 3};
    lamp.color = {0.5f, 0.25f, 1};
    lamp.writeRanges = true;
    lamp.writeIntensity = true;
    writers::Camera3ds cam;
    cam.name = "cam";
    cam.position = {0, -10, 2};
    cam.writeRanges = true;
    lightsAndCameras.lights = {lamp};
    lightsAndCameras.cameras = {cam};
  }

  Scene3ds keyframed = lightsAndCameras;
  {
    // This object has no material groups, so the scene also covers grouped and ungrouped faces
    // side by side.
    keyframed.objects.push_back(Quad("child", 3));
    keyframed.writeKeyframer = true;
    keyframed.endFrame = 30;
    Node3ds box;
    box.name = "box";
    box.id = 0;
    box.writePivot = true;
    box.pivot = {0.5f, 0.5f, 0};
    box.position = {{0, {1, 2, 3}, {}}, {30, {4, 5, 6}, {0.5f, 0, -0.5f, 0, 1}}};
    box.rotation = {{0, 0, {0, 0, 1}, {}}, {30, 1.5f, {0, 0, 1}, {}}};
    Node3ds child;
    child.name = "child";
    child.id = 1;
    // The parent is given by node id, here the box. The child's key {0, 0, 1} is therefore an
    // offset from the box.
    child.parent = 0;
    child.position = {{0, {0, 0, 1}, {}}};
    Node3ds dummy;
    dummy.kind = Node3ds::Kind::Dummy;
    dummy.name = "$$$DUMMY";
    dummy.instanceName = "helper";
    dummy.id = 2;
    Node3ds cam;
    cam.kind = Node3ds::Kind::Camera;
    cam.name = "cam";
    cam.id = 3;
    cam.position = {{0, {0, -10, 2}, {}}};
    cam.fov = {{0, 45, {}}};
    cam.roll = {{0, 10, {}}};
    // Copied for the camera's name and position keys; field of view and roll are cleared again, so
    // the target node carries position keys only.
    Node3ds target = cam;
    target.kind = Node3ds::Kind::Target;
    target.id = 4;
    target.fov.clear();
    target.roll.clear();
    Node3ds lamp;
    lamp.kind = Node3ds::Kind::Light;
    lamp.name = "lamp";
    lamp.id = 5;
    lamp.position = {{0, {1, 2, 3}, {}}};
    keyframed.nodes = {box, child, dummy, cam, target, lamp};
  }

  const Scene3ds* scenes[] = {&meshOnly, &materials, &lightsAndCameras, &keyframed};
  for (const Scene3ds* scene : scenes) {
    SCOPED_TRACE(scene - scenes[0]);
    CrossCheck(*scene);
  }
}

}  // namespace
