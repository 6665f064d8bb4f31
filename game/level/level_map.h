// The loaded arena: its geometry and scene, and the level settings from
// "level.ldf" (spawn points and flag bases) that players, bots and flags read.
// Loading and drawing the geometry come with the 3DS reader, the level
// lighting and the collision list they need.
#pragma once
#include <cstdint>

#include "engine/math/vec3.h"

class Log;
class Model3DS;
class SceneRoot;

// level.ldf: 8 team spawns, 8 free-for-all spawns, 2 flag bases, 4 integers.
inline constexpr int kLevelSettingsBytes = 232;

class Map {
 public:
  // Every point at the origin, the four integers -1, nothing loaded.
  Map();
  Map(const Map&) = delete;
  Map& operator=(const Map&) = delete;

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
};

// A fixed pseudo-random factor in [0.4, 1.0] per light, the same on every run.
float LightFactor(int n);
