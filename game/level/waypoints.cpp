/*
 * Reads bot paths from a binary file into a fixed-size set and joins path ends that lie close
 * together. LoadWaypoints empties the set, checks the marker and then reads path after path, so a
 * short file still leaves a usable set of the whole paths before the cut. LinkWaypointPaths runs
 * after it, once per load, because it appends to link counts that only Reset sets back to zero.
 * PathDistance decides what counts as close.
 */
#include "game/level/waypoints.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "game/records/small_file.h"
#include "platform/codecs/byte_reader.h"

namespace {

constexpr char kMarker[7] = {'W', 'P', 'F', 'V', '1', '0', '\0'};
// Far beyond a full set (128 paths of 64 points are about 100 KB).
constexpr std::size_t kMaxWaypointBytes = 16u << 20;
constexpr std::size_t kPointBytes = 12;
static_assert(sizeof(Vec3) == kPointBytes, "points are read as three little-endian floats");

// Reads one path: its count, the points that fit (skipping the rest) and
// the flags. False when the file ends within it.
bool ReadPath(ByteReader& in, WaypointPath& path) {
  if (in.left() < 4) return false;
  const std::int32_t declared = std::int32_t(in.Le32());
  const std::size_t count = declared > 0 ? std::size_t(declared) : 0;
  // Dividing the bytes left, rather than multiplying a count taken from the file, cannot overflow,
  // and it proves that the products below fit in the data.
  if (count > in.left() / kPointBytes) return false;
  const std::size_t kept = count < std::size_t(kMaxWaypointPoints) ? count : kMaxWaypointPoints;
  in.Bytes(path.points, kept * kPointBytes);
  // A path of 70 points keeps 64 and skips 6 * 12 = 72 bytes, so the flags are still read from
  // their own place.
  in.Skip((count - kept) * kPointBytes);
  if (!in.Bytes(path.flags, 2)) return false;
  path.pointCount = std::int32_t(kept);
  return true;
}

void ClearPath(WaypointPath& path) {
  path.pointCount = 0;
  for (Vec3& p : path.points) p = Vec3(0.0f, 0.0f, 0.0f);
  path.flags[0] = path.flags[1] = 0;
  for (int end = 0; end < 2; ++end) {
    for (int k = 0; k < kMaxEndLinks; ++k) path.linkPath[end][k] = path.linkEnd[end][k] = -1;
    path.linkCount[end] = 0;
  }
}

}  // namespace

void WaypointSet::Reset() {
  pathCount = 0;
  for (WaypointPath& path : paths) ClearPath(path);
}

bool WaypointSet::LoadWaypoints(const char* path) {
  Reset();
  std::vector<std::uint8_t> bytes;
  if (!ReadSmallFile(path, kMaxWaypointBytes, bytes)) return false;
  ByteReader in(bytes.data(), bytes.size());
  char marker[sizeof kMarker] = {};
  if (!in.Bytes(marker, sizeof marker) || std::memcmp(marker, kMarker, sizeof marker) != 0)
    return false;
  // A file that ends right after the marker is a valid empty set, not a failure.
  if (in.left() < 4) return true;
  const std::int32_t declared = std::int32_t(in.Le32());
  const int wanted = declared < 0 ? 0 : declared > kMaxWaypointPaths ? kMaxWaypointPaths : declared;
  while (pathCount < wanted) {
    WaypointPath& next = paths[pathCount];
    if (!ReadPath(in, next)) {
      ClearPath(next);  // what the cut-off path had read goes
      break;
    }
    ++pathCount;
  }
  return true;
}

void WaypointSet::LinkWaypointPaths() {
  for (int a = 0; a < pathCount; ++a) {
    WaypointPath& from = paths[a];
    if (from.pointCount <= 0) continue;
    // Each pair of paths is visited in both orders, so a close pair of ends is recorded on both
    // paths, each in its own table.
    for (int b = 0; b < pathCount; ++b) {
      const WaypointPath& to = paths[b];
      if (b == a || to.pointCount <= 0) continue;
      for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
          // Written so that a distance that is not a number links nothing.
          if (!(PathDistance(PathEndPoint(from, i) - PathEndPoint(to, j)) <= kWaypointLinkDistance))
            continue;
          std::int32_t& n = from.linkCount[i];
          // A full end drops further links but the loops go on, since the other end may still have
          // room.
          if (n >= kMaxEndLinks) continue;
          from.linkPath[i][n] = b;
          from.linkEnd[i][n] = j;
          ++n;
        }
      }
    }
  }
}

WaypointSet& GetWaypointSet() {
  static WaypointSet set;
  return set;
}

float PathDistance(const Vec3& v) {
  // The fourth power makes height dominate: points directly above one another are 169 apart at a
  // height of 13 and link, but 196 apart at 14 and do not.
  const float y2 = v.y * v.y;
  return std::sqrt(v.x * v.x + y2 * y2 + v.z * v.z);
}
