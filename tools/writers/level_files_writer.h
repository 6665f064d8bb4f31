// The per-arena data files and the resource index: level.ldf (spawn points
// and flag bases), waypoint.dat (bot paths) and resource.dat (tagged level
// and model records). Coordinates are engine coordinates (y up).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "tools/writers/byte_writer.h"

namespace writers {

struct Point3 {
  float x = 0, y = 0, z = 0;
};

struct LevelSettings {
  std::array<Point3, 8> teamSpawns;  // 0-3 blue team, 4-7 red team
  std::array<Point3, 8> ffaSpawns;
  std::array<Point3, 2> flagBases;   // 0 blue, 1 red
  std::array<int, 4> extra{-1, -1, -1, -1};
};
inline constexpr std::size_t kLevelSettingsSize = 232;

// Exactly 232 bytes.
Bytes EncodeLevelSettings(const LevelSettings& settings);

struct WaypointPathData {
  std::vector<Point3> points;  // at most 64
  unsigned char flags[2] = {0, 0};
};

// "WPFV10\0", the path count, then each path's count, points and flags.
Bytes EncodeWaypoints(const std::vector<WaypointPathData>& paths);

struct LevelRecordData {
  std::string directory, textureDirectory, third, fourth;  // each < 64 bytes
};
struct ModelRecordData {
  std::string directory, name;  // name in Windows-1251
};

// LEVELHEADER records, then MODELHEADER records, then RESOURCEEOF.
Bytes EncodeResourceIndex(const std::vector<LevelRecordData>& levels,
                          const std::vector<ModelRecordData>& models);

// A PVF vertex animation: "ADPVF\0", vertex count, frame count, then each
// frame's index and vertex positions.
Bytes EncodePvf(const std::vector<std::vector<Point3>>& frames);

}  // namespace writers
