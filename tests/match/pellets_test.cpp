/*
 * Checks the fixed pools behind pellets and splats: how an entry is handed out, taken over when
 * the pool is full, freed and expired, and which models the entries share. A startTime or time of
 * 0 marks an entry as free, and the caller sets it after taking one. The pools are global and only
 * borrow the scene nodes they point to, so tests that lend them local nodes must take those back
 * before returning.
 */
#include "game/shots/pellets.h"

#include <gtest/gtest.h>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/texture.h"
#include "engine/texture_list.h"
#include "game/match/game.h"
#include "host/clock.h"
#include "tests/match/match_data.h"

namespace {

// Ties the manual clock to a scope, so it is removed even when a failed ASSERT leaves the test
// early.
class ManualClock {
 public:
  explicit ManualClock(std::uint64_t start) { host::InstallManualClock(start); }
  ~ManualClock() { host::RemoveManualClock(); }
  void Advance(std::uint64_t ms) { host::AdvanceManualClock(ms); }
};

void ClearPools() {
  for (int k = 0; k < 2; ++k) {
    for (int i = 0; i < kPelletsPerPool; ++i) FreeBullet(&PelletPool(k)[i]);
    for (int i = 0; i < kSplatsPerPool; ++i) SplatPool(k)[i].time = 0;
  }
}

TEST(PelletPool, FreeEntriesFirstThenTheOldestCleared) {
  ManualClock clock(1000);
  ClearPools();
  Bullet* pool = PelletPool(0);
  for (int i = 0; i < kPelletsPerPool; ++i) {
    Bullet* b = AllocBullet(pool);
    EXPECT_EQ(b, &pool[i]);
    // AllocBullet hands out an entry with startTime still 0, so it is this assignment that makes
    // the entry taken and moves the next call on to the following one.
    b->startTime = 1000 + std::uint32_t(i);
    b->speed = kPelletSpeed;
  }
  // Entry 7 is made the oldest; a 41st shot takes it over, cleared.
  pool[7].startTime = 900;
  // The clock now reads 1500: entry 7 is 600 ms old, entry 0 is 500 and entry 39 is 461.
  clock.Advance(500);
  Bullet* reused = AllocBullet(pool);
  EXPECT_EQ(reused, &pool[7]);
  EXPECT_EQ(reused->startTime, 0u);
  EXPECT_EQ(reused->speed, 0.0f);
  // Equal ages: the lowest index.
  ClearPools();
  for (int i = 0; i < kPelletsPerPool; ++i) AllocBullet(pool)->startTime = 1200;
  EXPECT_EQ(AllocBullet(pool), &pool[0]);
  // The pools are apart: the other team's is untouched.
  EXPECT_EQ(AllocBullet(PelletPool(1)), &PelletPool(1)[0]);
}

// The object belongs to the pool entry for the whole match, so freeing takes it out of the scene
// but keeps the pointer for the next shot.
TEST(PelletPool, FreeingKeepsTheObjectAndDetachesIt) {
  ClearPools();
  SceneRoot scene;
  MeshNode node;
  node.AttachTo(&scene);
  Bullet b;
  b.object = &node;
  b.startTime = 5;
  b.position = Vec3(1, 2, 3);
  FreeBullet(&b);
  EXPECT_EQ(b.object, &node);
  EXPECT_EQ(node.parent, nullptr);
  EXPECT_EQ(b.startTime, 0u);
  EXPECT_EQ(b.position.x, 0.0f);
}

TEST(SplatPool, ThirtyThirdReplacesTheOldestAndSplatsExpireAfterThirtySeconds) {
  ManualClock clock(1000);
  ClearPools();
  SceneRoot scene;
  std::vector<std::unique_ptr<MeshNode>> nodes;
  Splat* pool = SplatPool(1);
  for (int i = 0; i < kSplatsPerPool; ++i) {
    nodes.emplace_back(new MeshNode);
    // The vector owns the nodes; the pool holds plain pointers to them.
    pool[i].object = nodes.back().get();
    Splat* s = AllocSplat(pool);
    ASSERT_EQ(s, &pool[i]);
    s->object->AttachTo(&scene);
    // The times run from 100 to 410 in steps of 10, which makes splat 0 the oldest.
    s->time = 100 + std::uint32_t(i) * 10;
  }
  Splat* s = AllocSplat(pool);
  EXPECT_EQ(s, &pool[0]);
  EXPECT_EQ(s->time, 0u);
  EXPECT_EQ(s->object->parent, nullptr);

  // Splat 1 was placed at 110: still there at 30109, gone at 30110.
  for (int i = 0; i < kSplatsPerPool; ++i) pool[i].object->AttachTo(&scene);
  // The clock started at 1000, so this sets it to 30109, when splat 1 is 29999 ms old. One more
  // millisecond makes 30000 and removes it, while splat 2, placed at 120, is only 29990 ms old.
  clock.Advance(30109 - 1000);
  ExpireSplats(pool);
  EXPECT_EQ(pool[1].time, 110u);
  clock.Advance(1);
  ExpireSplats(pool);
  EXPECT_EQ(pool[1].time, 0u);
  EXPECT_EQ(pool[1].object->parent, nullptr);
  EXPECT_NE(pool[2].time, 0u);
  EXPECT_NE(pool[2].object->parent, nullptr);
  // The entries drop their pointers before the vector destroys the nodes.
  for (int i = 0; i < kSplatsPerPool; ++i) pool[i] = Splat{};
}

// The volume falls in a straight line, 1 - distance / 2000, and stops at 0: 1999 units give
// 0.0005, and 5000 units give 0 instead of -1.5.
TEST(DistanceVolume, FullAtTheListenerSilentFromTwoThousandUnits) {
  const struct {
    float distance, volume;
  } cases[] = {{0, 1.0f}, {1000, 0.5f}, {1999, 0.0005f}, {2000, 0.0f}, {5000, 0.0f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(DistanceVolume(Vec3(10, 20, 30), Vec3(10, 20 + c.distance, 30)), c.volume, 1e-4f)
        << c.distance;
  }
}

TEST(ShotModels, PoolObjectsShareFourPrototypesAndLeaveWithTheMatch) {
  matchtest::MatchDir dir;
  ASSERT_TRUE(dir.ok());
  InitSplats();
  InitBullets();
  MeshNode* red = PelletPool(0)[0].object;
  MeshNode* blue = PelletPool(1)[0].object;
  ASSERT_NE(red, nullptr);
  ASSERT_NE(blue, nullptr);
  // Equal pointers at both ends of the pool show that the entries share one mesh instead of
  // holding copies.
  EXPECT_EQ(PelletPool(0)[39].object->mesh, red->mesh);
  EXPECT_NE(red->mesh, blue->mesh);
  EXPECT_EQ(PelletPool(0)[5].startTime, 0u);
  EXPECT_EQ(PelletPool(0)[5].speed, 0.0f);
  for (MeshNode* n : {red, blue}) {
    const Material* m = n->mesh->faces[0].material;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->colour[0], 1.0f);
    EXPECT_EQ(m->colour[1], 0.0f);
    EXPECT_EQ(m->colour[2], 0.0f);
  }
  for (int k = 0; k < 2; ++k) {
    Splat* pool = SplatPool(k);
    ASSERT_NE(pool[0].object, nullptr);
    EXPECT_EQ(pool[31].object->mesh, pool[0].object->mesh);
    EXPECT_EQ(pool[3].time, 0u);
    const Material* m = pool[0].object->mesh->faces[0].material;
    EXPECT_EQ(m->shading, 0);
    EXPECT_EQ(m->sourceBlend, 4);
    EXPECT_EQ(m->destBlend, 5);
    EXPECT_TRUE(m->flags & kMaterialTwoSided);
    ASSERT_NE(m->texture, nullptr);
    EXPECT_EQ(m->texture, LevelTextures().Find(k == 0 ? "bitmaps.dat/bitmaps/bullets/sred1.tga"
                                                      : "bitmaps.dat/bitmaps/bullets/sblue1.tga"));
  }
  // Scaled pellets: the shared mesh is small.
  EXPECT_LT(red->mesh->radius, 2.0f);
  FreeBullets();
  FreeSplats();
  EXPECT_EQ(PelletPool(0)[0].object, nullptr);
  EXPECT_EQ(SplatPool(1)[0].object, nullptr);
  // The textures go last, because the splat materials point into this list.
  LevelTextures().DeleteAll();
}

}  // namespace
