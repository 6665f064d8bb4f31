/*
 * Turns a level file into a lit, divided mesh scene with a matching collision list, and draws that
 * scene through a camera. Load frees the previous level and then works in a fixed order: weld,
 * bake the sun, divide, tune the lights, build collisions, and last hang the model's root under a
 * new scene. LoadSettings fills the spawn points and flag bases on its own and needs no geometry.
 * Free undoes Load, and both the destructor and a second Load go through it.
 */
#include "game/level/level_map.h"

#include <vector>

#include "engine/model3ds/model_3ds.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/light_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "game/level/collision.h"
#include "game/log.h"
#include "game/records/settings.h"
#include "game/records/small_file.h"
#include "menulib/effects/level_lighting.h"
#include "platform/codecs/byte_reader.h"

namespace {

constexpr Vec3 kOrigin(0.0f, 0.0f, 0.0f);

// Reads as many whole points as the file still holds into `points`; false
// when the file ended before the last of them.
bool ReadPoints(ByteReader& in, Vec3* points, int count) {
  for (int i = 0; i < count; ++i) {
    if (in.left() < sizeof(Vec3)) return false;
    in.Bytes(&points[i], sizeof(Vec3));
  }
  return true;
}

}  // namespace

static_assert(sizeof(Vec3) == 12, "points are read as three little-endian floats");
// The sum is 96 + 96 + 24 + 16 = 232 bytes, so a change to any of these arrays breaks the file
// layout and stops the build here.
static_assert(sizeof(Map::teamSpawns) + sizeof(Map::ffaSpawns) + sizeof(Map::flagBases) +
                      sizeof(Map::extra) ==
                  kLevelSettingsBytes,
              "level.ldf holds exactly the settings");

Map::Map() {
  for (Vec3& p : ffaSpawns) p = kOrigin;
  for (Vec3& p : teamSpawns) p = kOrigin;
  for (Vec3& p : flagBases) p = kOrigin;
  for (std::int32_t& v : extra) v = -1;
}

Map::~Map() { Free(); }

void Map::Free() {
  // A Map that holds nothing leaves the collision list alone; the clearing call names no map, so
  // it would empty the list whoever had filled it.
  if (model == nullptr && scene == nullptr) return;
  ClearCollisionList();
  for (MeshNode* piece : pieces_) delete piece;  // deleting detaches
  pieces_.clear();
  delete scene;  // the model's root is orphaned, not deleted
  scene = nullptr;
  if (model != nullptr) {
    // Textures of a shared list stay: their list's owner frees them.
    if (!model->ownsTextures) model->textures = nullptr;
    model->Clear();
    delete model;
    model = nullptr;
  }
  loaded = 0;
}

LevelSun SunOfArena(int arena) {
  switch (arena) {
    case 1:
      return {Vec3(0.0f, 8000.0f, 0.0f), Vec3(0.45f, 0.45f, 0.45f)};
    case 2:
      return {Vec3(0.0f, 100.0f, 0.0f), Vec3(0.9f, 0.9f, 0.9f)};
    default:
      return {Vec3(0.0f, 8000.0f, 4000.0f), Vec3(0.45f, 0.45f, 0.45f)};
  }
}

int Map::Load(const char* levelPath, const char* /*name*/, const char* textureDir,
              TextureList* textures) {
  // The old level goes before the path is checked, so a null path or a failed load also leaves the
  // Map empty.
  Free();
  if (levelPath == nullptr) return 0;
  if (textureDir == nullptr) textureDir = "";
  if (log != nullptr) log->Printf("%s, %s", levelPath, textureDir);
  Model3DS* loadedModel = Model3DS::WithTextureList(levelPath, textureDir, textures);
  if (loadedModel == nullptr) return 0;
  if (loadedModel->loadFailed != 0 || loadedModel->root == nullptr) {
    if (!loadedModel->ownsTextures) loadedModel->textures = nullptr;
    loadedModel->Clear();
    delete loadedModel;
    return 0;
  }
  model = loadedModel;
  // Welding comes first because the lighting and the division both work on the welded meshes.
  model->meshObjects.ForEach([](MeshNode* node) {
    if (node->mesh != nullptr) node->mesh->Weld(kLevelWeldStep);
  });
  const LevelSun sun = SunOfArena(GetSelectedArena());
  ComputeLevelLighting(model, sun.position, sun.colour);
  DivideLevelPolygons(model, kLevelDivisionFaces, &pieces_);
  for (int i = 0; i < model->LightCount(); ++i) {
    LightNode* light = model->LightAt(i);
    if (light == nullptr) continue;
    // Light 0 uses LightFactor(7) = 0.52, so its inner range shrinks to 0.26 of the file's value
    // and its range to 0.52.
    const float f = LightFactor(i + 7);
    light->SetInnerRange(light->innerRange * f * 0.5f);
    light->SetRange(light->range * f);
    light->SetIntensity(1.0f);
    for (float& c : light->colour) c *= 0.5f;
  }
  BuildCollisionList(model->root);
  scene = new SceneRoot;
  model->root->AttachTo(scene);
  for (int i = 0; i < 3; ++i) scene->ambient[i] = model->root->ambient[i] = kLevelAmbient;
  loaded = 1;
  return 1;
}

void Map::Render(RenderDevice* device, CameraNode* camera) {
  if (scene == nullptr || camera == nullptr) return;
  // Attaching comes before Update so that the camera is already part of the tree being updated.
  if (camera->root != scene) camera->AttachTo(scene);
  scene->Update();
  scene->Prepare(camera);
  scene->Render(device, camera);
}

int Map::LoadSettings(const char* path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadSmallFile(path, kLevelSettingsBytes, bytes)) return 1;
  ByteReader in(bytes.data(), bytes.size());
  // The groups are read in file order and the first short one ends the reading: a 100-byte file
  // fills the eight team spawns (96 bytes) and leaves everything after them as it was.
  if (!ReadPoints(in, teamSpawns, 8) || !ReadPoints(in, ffaSpawns, 8) ||
      !ReadPoints(in, flagBases, 2))
    return 1;
  for (std::int32_t& v : extra) {
    if (in.left() < 4) break;
    v = std::int32_t(in.Le32());
  }
  return 1;
}

float LightFactor(int n) {
  // 32-bit signed arithmetic that wraps, as the factors were first made.
  const std::int32_t mixed = std::int32_t(std::uint32_t(n) * 84913u + 37171u);
  // For n from 0 to 25289 the sum does not wrap, so k lies in 0 to 10. With n = 7 the sum is
  // 631562, shifted 19736, k is 2 and the factor 0.52.
  const std::int32_t k = (mixed >> 5) % 11;
  return float(k * 0.06 + 0.4);
}
