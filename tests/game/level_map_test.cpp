/*
 * Checks how a Map takes its spawn points, flag bases and extra values from a settings file, and
 * which values LightFactor returns. A sample with recognisable values is encoded, cut to various
 * lengths or padded, written to a scratch directory and loaded into a fresh Map. Values the file
 * does not fully hold must keep the defaults that the first test pins down: the origin for points
 * and -1 for extras.
 */
#include "game/level/level_map.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"
#include "tools/writers/level_files_writer.h"

namespace {

// Every point distinct and away from the origin, so defaults show.
writers::LevelSettings Sample() {
  writers::LevelSettings s;
  for (int i = 0; i < 8; ++i) {
    s.teamSpawns[std::size_t(i)] = {float(i + 1), 10.0f, -float(i)};
    s.ffaSpawns[std::size_t(i)] = {float(i + 100), 20.0f, 0.5f};
  }
  s.flagBases = {writers::Point3{-300, 5, 7}, writers::Point3{300, 6, -7}};
  s.extra = {11, 22, 33, 44};
  return s;
}

bool IsOrigin(const Vec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }
// Exact float comparison is fine here, as the values are only stored and read back, never computed
// with.
bool Same(const Vec3& v, const writers::Point3& p) { return v.x == p.x && v.y == p.y && v.z == p.z; }

TEST(Map, StartsEmpty) {
  Map map;
  EXPECT_EQ(map.model, nullptr);
  EXPECT_EQ(map.scene, nullptr);
  EXPECT_EQ(map.loaded, 0);
  EXPECT_EQ(map.log, nullptr);
  for (const Vec3& v : map.teamSpawns) EXPECT_TRUE(IsOrigin(v));
  for (const Vec3& v : map.ffaSpawns) EXPECT_TRUE(IsOrigin(v));
  for (const Vec3& v : map.flagBases) EXPECT_TRUE(IsOrigin(v));
  for (int v : map.extra) EXPECT_EQ(v, -1);
}

// How many values of each group a file of the given length fills; the rest
// stay at their defaults.
TEST(Map, LoadSettingsReadsWhatTheFileHolds) {
  const writers::LevelSettings s = Sample();
  const writers::Bytes whole = writers::EncodeLevelSettings(s);
  ASSERT_EQ(whole.size(), std::size_t(kLevelSettingsBytes));
  // A point takes 12 bytes and an extra value 4, in the order team spawns (0 to 95), free-for-all
  // spawns (96 to 191), flag bases (192 to 215) and extras (216 to 231). A value counts only when
  // it is complete: 204 bytes hold one flag base, 215 still only one, and 224 hold both plus two
  // extras.
  struct Case {
    long length;  // -1: no file
    int team, ffa, flags, extra;
  };
  const Case cases[] = {
      {-1, 0, 0, 0, 0}, {0, 0, 0, 0, 0},    {11, 0, 0, 0, 0},  {100, 8, 0, 0, 0},
      {204, 8, 8, 1, 0}, {215, 8, 8, 1, 0}, {224, 8, 8, 2, 2}, {232, 8, 8, 2, 4},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    if (c.length >= 0) dir.Write("level.ldf", whole.data(), std::size_t(c.length));
    Map map;
    // The result is 1 even with no file or an empty one, so callers cannot tell from it whether
    // settings were read.
    EXPECT_EQ(map.LoadSettings(dir.File("level.ldf").c_str()), 1);
    for (int i = 0; i < 8; ++i) {
      EXPECT_TRUE(i < c.team ? Same(map.teamSpawns[i], s.teamSpawns[std::size_t(i)])
                             : IsOrigin(map.teamSpawns[i]))
          << c.length << " team " << i;
      EXPECT_TRUE(i < c.ffa ? Same(map.ffaSpawns[i], s.ffaSpawns[std::size_t(i)])
                            : IsOrigin(map.ffaSpawns[i]))
          << c.length << " ffa " << i;
    }
    for (int i = 0; i < 2; ++i)
      EXPECT_TRUE(i < c.flags ? Same(map.flagBases[i], s.flagBases[std::size_t(i)])
                              : IsOrigin(map.flagBases[i]))
          << c.length << " flag " << i;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(map.extra[i], i < c.extra ? s.extra[std::size_t(i)] : -1) << c.length << " extra " << i;
  }
}

TEST(Map, LoadSettingsIgnoresBytesBeyondTheSettings) {
  writers::Bytes b = writers::EncodeLevelSettings(Sample());
  b.insert(b.end(), 64, 0xEE);
  ScratchDir dir;
  dir.Write("level.ldf", b.data(), b.size());
  Map map;
  map.LoadSettings(dir.File("level.ldf").c_str());
  // The last extra and the last flag base are checked because they lie nearest the padding.
  EXPECT_EQ(map.extra[3], 44);
  EXPECT_EQ(map.flagBases[1].x, 300.0f);
}

TEST(LightFactor, FixedFactorsInRange) {
  const float expected[] = {0.52f, 0.64f, 0.82f, 0.94f, 0.46f};
  for (int n = 7; n <= 11; ++n) EXPECT_NEAR(LightFactor(n), expected[n - 7], 1e-6) << n;
  // ASSERT stops at the first bad value instead of reporting thousands. The small margin allows
  // for float rounding at both ends of the range.
  for (int n = 0; n < 20000; ++n) {
    const float f = LightFactor(n);
    ASSERT_GE(f, 0.4f - 1e-6f) << n;
    ASSERT_LE(f, 1.0f + 1e-6f) << n;
  }
}

}  // namespace
