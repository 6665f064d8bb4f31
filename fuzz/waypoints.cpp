// waypoint.dat read from arbitrary bytes, then linked: counts stay within
// the set and every link names a real end of another path.
#include <cstdlib>

#include "fuzz/input_file.h"
#include "game/level/waypoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInputFile input(data, size, ".dat");
  if (!input.ok()) return 0;
  static WaypointSet set;  // large: kept out of the stack
  if (!set.LoadWaypoints(input.path())) {
    if (set.pathCount != 0) std::abort();
    return 0;
  }
  set.LinkWaypointPaths();
  if (set.pathCount < 0 || set.pathCount > kMaxWaypointPaths) std::abort();
  for (int a = 0; a < set.pathCount; ++a) {
    const WaypointPath& p = set.paths[a];
    if (p.pointCount < 0 || p.pointCount > kMaxWaypointPoints) std::abort();
    for (int end = 0; end < 2; ++end) {
      if (p.linkCount[end] < 0 || p.linkCount[end] > kMaxEndLinks) std::abort();
      for (int k = 0; k < p.linkCount[end]; ++k) {
        const int b = p.linkPath[end][k];
        if (b < 0 || b >= set.pathCount || b == a || set.paths[b].pointCount <= 0) std::abort();
        if (p.linkEnd[end][k] != 0 && p.linkEnd[end][k] != 1) std::abort();
      }
    }
  }
  return 0;
}
