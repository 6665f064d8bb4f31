/*
 * Builds the generated arenas and checks their layout: spawns lie on the ground, fixed points keep
 * clear of obstacles, and paths join into one network. Positions are held in engine coordinates
 * but ground heights and obstacles in file coordinates, so the lambdas convert before they look
 * anything up. The arenas are then packed into a resource index, checked by size and by texts at
 * fixed offsets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tools/mkdata/levels.h"

namespace {
float PathDistance(const writers::Point3& a, const writers::Point3& b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  // Height counts to the fourth power: a level gap of 180 still links, but a purely vertical gap
  // of 14 gives sqrt(38416) = 196 and does not.
  return std::sqrt(dx * dx + dy * dy * dy * dy + dz * dz);
}
}  // namespace

TEST(DataKitArenas, SpawnsOnTheGroundAndPathsLinked) {
  std::vector<mkdata::Arena> arenas = mkdata::MakeArenas();
  // Fatal, because dirs has just five entries to index.
  ASSERT_EQ(arenas.size(), 5u);
  const char* dirs[] = {"hilltop/", "bunker/", "gloomy/", "ghetto/", "irish/"};
  for (std::size_t i = 0; i < arenas.size(); ++i) {
    const mkdata::Arena& a = arenas[i];
    SCOPED_TRACE(a.directory);
    EXPECT_EQ(a.directory, dirs[i]);
    // The texture check below appends file names to this directory without adding a separator.
    EXPECT_EQ(a.textureDirectory.back(), '/');
    EXPECT_EQ(writers::EncodeLevelSettings(a.settings).size(), writers::kLevelSettingsSize);
    auto ground = [&](const writers::Point3& p) {  // engine (x, y, z) = file (-x, z, -y)
      return a.groundHeight ? a.groundHeight(-p.x, -p.z) : 0.0f;
    };
    for (const auto& p : a.settings.teamSpawns) {
      EXPECT_LT(std::fabs(p.x), 900.0f);
      EXPECT_NEAR(p.y, ground(p), 0.01f);
    }
    for (const auto& p : a.settings.ffaSpawns) EXPECT_NEAR(p.y, ground(p), 0.01f);
    // Team spawns 0-3 near the blue base, 4-7 near the red one.
    EXPECT_LT(std::hypot(a.settings.teamSpawns[0].x - a.settings.flagBases[0].x,
                         a.settings.teamSpawns[0].z - a.settings.flagBases[0].z), 200.0f);
    EXPECT_LT(std::hypot(a.settings.teamSpawns[4].x - a.settings.flagBases[1].x,
                         a.settings.teamSpawns[4].z - a.settings.flagBases[1].z), 200.0f);
    // Spawn points, flag bases and path points stand clear of every obstacle.
    auto clear = [&](const writers::Point3& p) {
      float x = -p.x, y = -p.z;  // back to file coordinates
      // Obstacles are min x, min y, max x, max y, widened by 20: one spanning 0 to 100 blocks -20
      // to 120, both ends excluded.
      for (const auto& o : a.obstacles)
        if (x > o[0] - 20 && x < o[2] + 20 && y > o[1] - 20 && y < o[3] + 20) return false;
      return true;
    };
    for (const auto& p : a.settings.teamSpawns) EXPECT_TRUE(clear(p)) << p.x << " " << p.z;
    for (const auto& p : a.settings.ffaSpawns) EXPECT_TRUE(clear(p)) << p.x << " " << p.z;
    for (const auto& p : a.settings.flagBases) EXPECT_TRUE(clear(p)) << p.x << " " << p.z;
    ASSERT_GE(a.paths.size(), 8u);
    ASSERT_LE(a.paths.size(), 128u);
    // The paths form one network: linked ends (as the game links them) join them.
    std::vector<std::size_t> group(a.paths.size());
    // Each path starts as its own group; root follows the entries to a path that points to itself.
    for (std::size_t p = 0; p < group.size(); ++p) group[p] = p;
    auto root = [&](std::size_t p) {
      while (group[p] != p) p = group[p];
      return p;
    };
    for (std::size_t p = 0; p < a.paths.size(); ++p) {
      ASSERT_GE(a.paths[p].points.size(), 2u);
      ASSERT_LE(a.paths[p].points.size(), 64u);
      for (const auto& pt : a.paths[p].points) EXPECT_TRUE(clear(pt)) << "path " << p;
      // Any close pair of ends merges two groups. Attaching root to root keeps earlier merges, and
      // a repeated merge changes nothing.
      for (std::size_t q = p + 1; q < a.paths.size(); ++q)
        for (const auto& e : {a.paths[p].points.front(), a.paths[p].points.back()})
          for (const auto& f : {a.paths[q].points.front(), a.paths[q].points.back()})
            if (PathDistance(e, f) <= 180.0f) group[root(p)] = root(q);
    }
    for (std::size_t p = 0; p < a.paths.size(); ++p) EXPECT_EQ(root(p), root(0)) << "path " << p << " is cut off";
    // Every material's texture ships in the arena's texture directory.
    for (const auto& m : a.scene.materials) {
      bool shipped = false;
      for (const auto& t : a.textures) shipped |= t.path == a.textureDirectory + m.textureMap;
      EXPECT_TRUE(shipped) << m.textureMap;
    }
  }
  writers::Bytes index = mkdata::MakeResourceIndex(arenas);
  EXPECT_EQ(index.size(), 5u * 268u + 4u * 140u + 12u);
  // The model records start at 5 * 268 + 12 = 1352, and four of 140 bytes fill the index to 1912.
  EXPECT_STREQ(reinterpret_cast<const char*>(index.data() + 5 * 268 + 12), "models/male1/");
  EXPECT_EQ(std::memcmp(index.data() + 5 * 268 + 12 + 64, "\xCC\xF3\xE6\xF7", 4), 0);  // "Мужч"
}
