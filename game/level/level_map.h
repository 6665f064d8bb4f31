// The loaded arena: its geometry and scene, and the level settings from
// "level.ldf" (spawn points and flag bases) that players, bots and flags read.
// Loading bakes the sun light, divides large meshes, tunes the lights and
// builds the collision list.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/vec3.h"

class CameraNode;
class Log;
class MeshNode;
class Model3DS;
class RenderDevice;
class SceneRoot;
class TextureList;

// Map::Load: the weld step of the level meshes, the division's face limit,
// the scene's ambient light.
inline constexpr float kLevelWeldStep = 0.0001f;
inline constexpr int kLevelDivisionFaces = 32;
inline constexpr float kLevelAmbient = 0.1f;

// The sun of an arena's baked light (by the chosen arena number).
struct LevelSun {
  Vec3 position;
  Vec3 colour;
};
LevelSun SunOfArena(int arena);

// level.ldf: 8 team spawns, 8 free-for-all spawns, 2 flag bases, 4 integers.
inline constexpr int kLevelSettingsBytes = 232;

class Map {
 public:
  // Every point at the origin, the four integers -1, nothing loaded.
  Map();
  // Frees the level: the division's pieces, the level scene, then the model
  // (with the pieces' detached sources); the collision list is emptied.
  // Textures loaded into a caller's list stay in it for its owner to free.
  ~Map();
  Map(const Map&) = delete;
  Map& operator=(const Map&) = delete;

  // Loads the level model with its textures from textureDir into `textures`,
  // welds its meshes, bakes the chosen arena's sun, divides large meshes,
  // tunes its lights by LightFactor, builds the collision list and hangs the
  // model under a new level scene. 1 on success, 0 when the model failed to
  // load (nothing kept). `name` is not read. A second Load frees the first.
  int Load(const char* levelPath, const char* name, const char* textureDir, TextureList* textures);

  // Attaches the camera to the level scene, updates, prepares and renders it.
  // Nothing before a successful Load.
  void Render(RenderDevice* device, CameraNode* camera);

  // Reads the level settings through the archive stream: team spawns, free-
  // for-all spawns, flag bases, the four integers. A missing or short file
  // leaves whatever it does not hold at its present values. Always 1.
  int LoadSettings(const char* path);

  Model3DS* model = nullptr;  // the level geometry
  SceneRoot* scene = nullptr;  // the level scene; the model's root hangs under it
  std::uint8_t loaded = 0;     // set once the geometry is loaded
  Vec3 ffaSpawns[8];
  Vec3 teamSpawns[8];          // which four belong to each team is the player's rule
  Vec3 flagBases[2];           // 0 the blue base (match camera starts here), 1 the red
  std::int32_t extra[4];       // read from the file, not used
  Log* log = nullptr;          // set by the match start

 private:
  void Free();
  std::vector<MeshNode*> pieces_;  // made by the division; deleted before the model
};

// A fixed pseudo-random factor in [0.4, 1.0] per light, the same on every run.
float LightFactor(int n);
