// The five arenas: geometry (level.3ds), spawn points and flag bases
// (level.ldf), bot paths (waypoint.dat), their textures, and the resource
// index that lists them with the four bodies.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "tools/mkdata/sounds.h"
#include "tools/writers/level_files_writer.h"
#include "tools/writers/model_3ds_writer.h"

namespace mkdata {

struct Arena {
  std::string directory;         // "bunker/" inside graphics.dat
  std::string textureDirectory;  // "levels/bunker/" inside bitmaps.dat
  writers::Scene3ds scene;
  writers::LevelSettings settings;             // engine coordinates
  std::vector<writers::WaypointPathData> paths;  // engine coordinates
  std::vector<NamedFile> textures;             // bitmaps.dat entries
  float (*groundHeight)(float x, float y) = nullptr;  // file coordinates
  // Ground plans (x0, y0, x1, y1, file coordinates) of what players walk into.
  std::vector<std::array<float, 4>> obstacles;
  // A point inside each closed solid (file coordinates), the object holding
  // it and the solid's faces [firstFace, lastFace) in that object.
  struct Solid {
    writers::Float3 point;
    std::string object;
    int firstFace, lastFace;
  };
  std::vector<Solid> solids;
};

// By level number: 0 hilltop, 1 bunker, 2 gloomy, 3 ghetto, 4 irish.
std::vector<Arena> MakeArenas();

// resource.dat for the arenas (by level number) and the four bodies.
writers::Bytes MakeResourceIndex(const std::vector<Arena>& arenas);

}  // namespace mkdata
