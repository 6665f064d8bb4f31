// Bot paths: polylines of points per arena, read from "waypoint.dat", whose
// ends lying close together are linked so a bot at a path end can go on
// along another path. One process-wide set holds the paths of the match.
#pragma once
#include <cstdint>

#include "engine/math/vec3.h"

inline constexpr int kMaxWaypointPaths = 128;
inline constexpr int kMaxWaypointPoints = 64;
inline constexpr int kMaxEndLinks = 64;
// Path ends at most this far apart (by PathDistance) are linked.
inline constexpr float kWaypointLinkDistance = 180.0f;

struct WaypointPath {
  std::int32_t pointCount;
  Vec3 points[kMaxWaypointPoints];
  std::uint8_t flags[2];                      // read from the file, not used
  std::int32_t linkPath[2][kMaxEndLinks];     // per end (0 first point, 1 last): linked path, -1 empty
  std::int32_t linkEnd[2][kMaxEndLinks];      // per end: which end of that path, -1 empty
  std::int32_t linkCount[2];
};

struct WaypointSet {
  WaypointSet() { Reset(); }
  WaypointSet(const WaypointSet&) = delete;
  WaypointSet& operator=(const WaypointSet&) = delete;

  // No paths; every path without points, zeroed, flags 0, links -1, no links.
  void Reset();

  // Reads "waypoint.dat" through the archive stream, replacing the set:
  // false when the file cannot be opened or does not begin with "WPFV10"
  // and its NUL. The set keeps at most 128 paths of at most 64 points
  // (further ones are skipped over); a negative count counts as 0, and a
  // path cut off by the end of the file is dropped with all after it.
  bool LoadWaypoints(const char* path);

  // Links every end of every path to each end of every other path within
  // kWaypointLinkDistance; an end keeps at most 64 links, in path order.
  void LinkWaypointPaths();

  std::int32_t pathCount;
  WaypointPath paths[kMaxWaypointPaths];
};

// The process-wide set, made (empty) on first use.
WaypointSet& GetWaypointSet();

// The length of a difference vector with its height to the fourth power,
// sqrt(x^2 + y^4 + z^2): height differences weigh far more than level ones.
float PathDistance(const Vec3& v);

// The point of path end `end` (0 its first point, 1 its last).
inline const Vec3& PathEndPoint(const WaypointPath& path, int end) {
  return path.points[end == 0 ? 0 : path.pointCount - 1];
}
