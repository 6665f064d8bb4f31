// A model read from a file into a scene of its own: the root, the cameras,
// mesh objects and lights as nodes, the materials and the texture list.
#pragma once
#include <cstdint>

#include "engine/object_list.h"
#include "engine/string.h"

class CameraNode;
class LightNode;
class Material;
class MeshNode;
class SceneNode;
class SceneRoot;
class TextureList;

class ModelSceneBase {
 public:
  ModelSceneBase() = default;
  // Frees the names and the list nodes (and an own texture list), not the
  // objects: owners call Clear first when they own them.
  virtual ~ModelSceneBase();
  ModelSceneBase(const ModelSceneBase&) = delete;
  ModelSceneBase& operator=(const ModelSceneBase&) = delete;

  std::int32_t MeshObjectCount() const { return meshObjects.count; }
  std::int32_t LightCount() const { return lights.count; }
  // n < 1 gives the first; null past the end. Object 0 is the last read.
  MeshNode* MeshObjectAt(std::int32_t n) const { return meshObjects.At(n); }
  LightNode* LightAt(std::int32_t n) const { return lights.At(n); }

  // Deletes every camera, mesh object, light and helper node, the root,
  // every material and every texture of the texture list (also a shared
  // one), and empties the lists.
  void Clear();

  std::int32_t loadFailed = 0;
  String fileName;
  String textureDirectory;
  SceneRoot* root = nullptr;
  ObjectList<CameraNode> cameras;
  ObjectList<MeshNode> meshObjects;
  ObjectList<LightNode> lights;
  ObjectList<Material> materials;
  TextureList* textures = nullptr;
  // Plain nodes the file makes for dummies and camera targets.
  ObjectList<SceneNode> helpers;
  bool ownsTextures = false;
};
