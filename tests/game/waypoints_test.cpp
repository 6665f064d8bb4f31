/*
 * Checks how a WaypointSet is filled from a file and how the ends of its paths are linked. The
 * tests encode path data to bytes, sometimes damage those bytes, load them through a scratch
 * directory and then look straight into the set's arrays. Loading and linking are separate steps,
 * so links appear only after LinkWaypointPaths has run on a loaded set. Index 0 of the link arrays
 * stands for a path's first point and index 1 for its last.
 */
#include "game/level/waypoints.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "tests/support/scratch_dir.h"
#include "tools/writers/level_files_writer.h"

namespace {

using writers::Bytes;
using writers::Point3;
using writers::WaypointPathData;

WaypointPathData Path(std::vector<Point3> points, unsigned char f0 = 0, unsigned char f1 = 0) {
  WaypointPathData p;
  p.points = std::move(points);
  p.flags[0] = f0;
  p.flags[1] = f1;
  return p;
}

// A path of n points along x from `start`, one unit apart.
WaypointPathData Line(int n, float start = 0) {
  // Point i lies at x = start + i, so Line(2, 500) gives 500 and 501, and n = 0 gives a path with
  // no points.
  WaypointPathData p;
  for (int i = 0; i < n; ++i) p.points.push_back({start + float(i), 0, 0});
  return p;
}

// Loads the bytes into a fresh set (held on the heap: the set is large).
struct Loaded {
  bool result = false;
  std::unique_ptr<WaypointSet> set = std::make_unique<WaypointSet>();
};

Loaded LoadBytes(const Bytes& bytes) {
  ScratchDir dir;
  dir.Write("waypoint.dat", bytes.data(), bytes.size());
  Loaded l;
  l.result = l.set->LoadWaypoints(dir.File("waypoint.dat").c_str());
  return l;
}

Loaded LoadPaths(const std::vector<WaypointPathData>& paths) {
  return LoadBytes(writers::EncodeWaypoints(paths));
}

// Writes the value low byte first, so -5 becomes FB FF FF FF. The caller must leave room for four
// bytes from `at`, as the index is not checked.
void PutI32At(Bytes& b, std::size_t at, std::int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = static_cast<unsigned char>(std::uint32_t(v) >> (8 * i));
}

TEST(Waypoints, ReadsPathsWhateverTheirFlags) {
  Loaded l = LoadPaths({Path({{1, 2, 3}, {4, 5, 6}}, 0xFF, 0x00), Path({{7, 8, 9}}, 0x00, 0xFF),
                        Path({{-1, -2, -3}}, 0x80, 0x7F)});
  ASSERT_TRUE(l.result);
  ASSERT_EQ(l.set->pathCount, 3);
  EXPECT_EQ(l.set->paths[0].pointCount, 2);
  EXPECT_EQ(l.set->paths[0].points[1].z, 6.0f);
  EXPECT_EQ(l.set->paths[1].pointCount, 1);
  EXPECT_EQ(l.set->paths[1].points[0].x, 7.0f);
  EXPECT_EQ(l.set->paths[2].points[0].y, -2.0f);
  EXPECT_EQ(l.set->paths[2].flags[0], 0x80);
  EXPECT_EQ(l.set->paths[0].linkCount[0], 0);  // linking is a step of its own
}

TEST(Waypoints, RejectsAWrongMarker) {
  const Bytes good = writers::EncodeWaypoints({Line(2)});
  struct Case {
    std::size_t at;
    unsigned char byte;
  };
  // Each case spoils one of the seven bytes that stand before the path count, and the set must
  // then stay empty.
  const Case cases[] = {{6, '1'}, {6, ' '}, {0, 'w'}, {5, '1'}};
  for (const Case& c : cases) {
    Bytes b = good;
    b[c.at] = c.byte;
    Loaded l = LoadBytes(b);
    EXPECT_FALSE(l.result) << c.at;
    EXPECT_EQ(l.set->pathCount, 0) << c.at;
  }
  EXPECT_FALSE(LoadBytes(Bytes(good.begin(), good.begin() + 6)).result);
  EXPECT_FALSE(LoadBytes(Bytes()).result);
  ScratchDir dir;
  WaypointSet set;
  EXPECT_FALSE(set.LoadWaypoints(dir.File("missing.dat").c_str()));
}

// Counts beyond what the set holds, negative counts and files that end early.
TEST(Waypoints, OutsideInputStaysWithinTheSet) {
  // Seven marker bytes and a four-byte path count put the first path at 7 + 4 = 11, where its own
  // point count comes first.
  const std::size_t countAt = 7, firstPath = 11;
  struct Case {
    const char* what;
    Bytes bytes;
    int paths;
    std::vector<int> points;  // of the first paths
  };
  // The last path lies past the 128 that are kept, and its five points must not show up in the
  // first paths.
  std::vector<WaypointPathData> many(130, Line(1));
  many[129] = Line(5);
  Bytes negativePaths = writers::EncodeWaypoints({Line(2)});
  PutI32At(negativePaths, countAt, -5);
  // The first path holds no points, so reading -7 as zero leaves the reader in the right place for
  // the second.
  Bytes negativePoints = writers::EncodeWaypoints({Line(0), Line(3)});
  PutI32At(negativePoints, firstPath, -7);
  Bytes overstated = writers::EncodeWaypoints({Line(2), Line(3)});
  PutI32At(overstated, countAt, 9);
  Bytes hugePoints = writers::EncodeWaypoints({Line(2)});
  PutI32At(hugePoints, firstPath, 0x7FFFFFFF);
  // Cut to 9 bytes, this keeps half of the path count. Cut by 10 or by 1, it loses the second path
  // whole, whose point count must then read 0.
  const Bytes two = writers::EncodeWaypoints({Line(2), Line(3)});
  const Case cases[] = {
      {"130 paths", writers::EncodeWaypoints(many), 128, {1, 1}},
      {"70 points", writers::EncodeWaypoints({Line(70), Line(2, 500)}), 2, {64, 2}},
      {"negative path count", negativePaths, 0, {0}},
      {"negative point count", negativePoints, 2, {0, 3}},
      {"more paths declared than held", overstated, 2, {2, 3}},
      {"point count beyond the file", hugePoints, 0, {0}},
      {"no path count", Bytes(two.begin(), two.begin() + 9), 0, {0}},
      {"cut in the second path's points", Bytes(two.begin(), two.end() - 10), 1, {2, 0}},
      {"cut in the second path's flags", Bytes(two.begin(), two.end() - 1), 1, {2, 0}},
  };
  for (const Case& c : cases) {
    Loaded l = LoadBytes(c.bytes);
    // Once the marker matches, the load reports success, and damage further on only shortens the
    // set.
    EXPECT_TRUE(l.result) << c.what;
    EXPECT_EQ(l.set->pathCount, c.paths) << c.what;
    for (std::size_t i = 0; i < c.points.size(); ++i)
      EXPECT_EQ(l.set->paths[i].pointCount, c.points[i]) << c.what << " path " << i;
  }
  // The path after one of 70 points is read from the right place.
  Loaded l = LoadPaths({Line(70), Line(2, 500)});
  EXPECT_EQ(l.set->paths[0].points[63].x, 63.0f);
  EXPECT_EQ(l.set->paths[1].points[0].x, 500.0f);
}

// The values fit the square root of x^2 + y^4 + z^2: a height of 2 counts as sqrt(16) = 4, and one
// of 14 counts as 196, more than 180 on the level.
TEST(Waypoints, PathDistanceWeighsHeightToTheFourth) {
  EXPECT_FLOAT_EQ(PathDistance(Vec3(3, 0, 4)), 5.0f);
  EXPECT_FLOAT_EQ(PathDistance(Vec3(0, 2, 0)), 4.0f);
  EXPECT_FLOAT_EQ(PathDistance(Vec3(0, -14, 0)), 196.0f);
  EXPECT_FLOAT_EQ(PathDistance(Vec3(180, 0, 0)), 180.0f);
}

TEST(Waypoints, LinksNearbyEndsBothWays) {
  // Path 0 runs from (0,0,0) to (50,0,0). Path 1 starts 180 away from path
  // 0's last point; path 2 ends 14 straight above path 0's first point;
  // path 3 ends 180.01 away.
  Loaded l = LoadPaths({Path({{0, 0, 0}, {50, 0, 0}}), Path({{230, 0, 0}, {230, 0, 900}}),
                        Path({{-900, 0, 0}, {0, 14, 0}}), Path({{50, 0, 180.01f}, {50, 0, 999}})});
  ASSERT_TRUE(l.result);
  WaypointSet& set = *l.set;
  // The limit is 180 inclusive: path 1 is linked at exactly 180, while path 2 costs 14 * 14 = 196
  // and path 3 is just beyond. Path 0's own ends are 50 apart and still do not link to each other.
  set.LinkWaypointPaths();
  EXPECT_EQ(set.paths[0].linkCount[0], 0);
  ASSERT_EQ(set.paths[0].linkCount[1], 1);
  EXPECT_EQ(set.paths[0].linkPath[1][0], 1);
  EXPECT_EQ(set.paths[0].linkEnd[1][0], 0);
  // A slot past the count holds -1.
  EXPECT_EQ(set.paths[0].linkPath[1][1], -1);
  ASSERT_EQ(set.paths[1].linkCount[0], 1);
  EXPECT_EQ(set.paths[1].linkPath[0][0], 0);
  EXPECT_EQ(set.paths[1].linkEnd[0][0], 1);
  EXPECT_EQ(set.paths[1].linkCount[1], 0);
  EXPECT_EQ(set.paths[2].linkCount[1], 0);
  EXPECT_EQ(set.paths[3].linkCount[0], 0);
}

TEST(Waypoints, SinglePointAndEmptyPaths) {
  Loaded l = LoadPaths({Path({{0, 0, 0}}), Path({}), Path({{10, 0, 0}, {400, 0, 0}})});
  l.set->LinkWaypointPaths();
  const WaypointPath* p = l.set->paths;
  // A single point is both ends of its path.
  EXPECT_EQ(p[0].linkCount[0], 1);
  EXPECT_EQ(p[0].linkCount[1], 1);
  EXPECT_EQ(p[1].linkCount[0] + p[1].linkCount[1], 0);
  // The start of path 2 finds both ends of path 0 in the same spot and lists them as two links,
  // end 0 before end 1.
  EXPECT_EQ(p[2].linkCount[0], 2);
  EXPECT_EQ(p[2].linkEnd[0][0], 0);
  EXPECT_EQ(p[2].linkEnd[0][1], 1);
}

TEST(Waypoints, AnEndKeepsAtMost64Links) {
  // Each start has 99 others at distance 0, of which 64 are kept. They are taken in path order
  // with the path itself left out, hence 1 for path 0 and 0 for path 1.
  std::vector<WaypointPathData> paths(100, Path({{0, 0, 0}, {0, 0, 1000}}));
  Loaded l = LoadPaths(paths);
  l.set->LinkWaypointPaths();
  l.set->LinkWaypointPaths();  // a second pass adds nothing beyond the bound
  for (int i = 0; i < 100; ++i) EXPECT_EQ(l.set->paths[i].linkCount[0], kMaxEndLinks) << i;
  EXPECT_EQ(l.set->paths[0].linkPath[0][0], 1);
  EXPECT_EQ(l.set->paths[1].linkPath[0][0], 0);
}

TEST(Waypoints, ResetAndReloadForgetThePreviousSet) {
  ScratchDir dir;
  const Bytes three = writers::EncodeWaypoints({Line(4), Line(2, 3), Line(2, 6)});
  dir.Write("three.dat", three.data(), three.size());
  const Bytes one = writers::EncodeWaypoints({Line(1, 9)});
  dir.Write("one.dat", one.data(), one.size());
  auto set = std::make_unique<WaypointSet>();
  ASSERT_TRUE(set->LoadWaypoints(dir.File("three.dat").c_str()));
  set->LinkWaypointPaths();
  ASSERT_GT(set->paths[0].linkCount[1], 0);
  // No linking follows this load, so a count of 0 shows that loading cleared the old links. Slot 1
  // must also lose the points it had from the first file.
  ASSERT_TRUE(set->LoadWaypoints(dir.File("one.dat").c_str()));
  EXPECT_EQ(set->pathCount, 1);
  EXPECT_EQ(set->paths[0].linkCount[1], 0);
  EXPECT_EQ(set->paths[1].pointCount, 0);
  EXPECT_EQ(set->paths[1].points[0].x, 0.0f);
  set->Reset();
  EXPECT_EQ(set->pathCount, 0);
  EXPECT_EQ(set->paths[0].pointCount, 0);
  EXPECT_EQ(set->paths[0].linkPath[0][0], -1);
  EXPECT_EQ(&GetWaypointSet(), &GetWaypointSet());
  EXPECT_EQ(GetWaypointSet().pathCount, 0);
}

}  // namespace
