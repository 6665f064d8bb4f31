/*
 * Loads every arena named by the resource index through Map and checks the lights, baked colours,
 * collision list and a drawn frame. Each level file is first read on its own, which gives the
 * light ranges that Map's scaled ones are compared with. The collision list is shared by the whole
 * process and belongs to the map currently loaded, so each map must be gone before the next is
 * loaded. Two shorter tests cover a missing model and the choice of sun per arena.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/model3ds/model_3ds.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/light_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/texture.h"
#include "engine/texture_list.h"
#include "game/level/collision.h"
#include "game/level/level_map.h"
#include "game/level/resource_index.h"
#include "tests/support/recording_device.h"
#include "tests/world/world_fixtures.h"

namespace {

class MapLoad : public world_test::InDataDir {};

TEST_F(MapLoad, LoadsEveryArenaOfTheDataKit) {
  ResourceIndex index;
  ASSERT_EQ(index.Load("resource.dat", nullptr), 1);
  ASSERT_EQ(index.LevelCount(), 5);
  for (int level = 0; level < index.LevelCount(); ++level) {
    ResourceLevelRecord record;
    index.LevelRecord(&record, level);
    SCOPED_TRACE(record.directory);
    const std::string path = std::string("graphics.dat/") + record.directory + "level.3ds";
    const std::string textures = std::string("bitmaps.dat/") + record.textureDirectory;

    // The lights as the file gives them.
    TextureList plainList;
    // Read with a separate texture list, so this copy can be cleared without touching the one the
    // map uses.
    Model3DS* plain = Model3DS::WithTextureList(path.c_str(), textures.c_str(), &plainList);
    ASSERT_EQ(plain->loadFailed, 0);
    const int lights = plain->LightCount();
    const float range0 = lights > 0 ? plain->LightAt(0)->range : 0.0f;
    const float inner0 = lights > 0 ? plain->LightAt(0)->innerRange : 0.0f;
    plain->Clear();
    delete plain;

    TextureList list;
    Map map;
    ASSERT_EQ(map.Load(path.c_str(), "", textures.c_str(), &list), 1);
    EXPECT_EQ(map.loaded, 1);
    ASSERT_NE(map.scene, nullptr);
    EXPECT_EQ(map.model->root->parent, map.scene);
    EXPECT_FLOAT_EQ(map.scene->ambient[0], 0.1f);
    EXPECT_FLOAT_EQ(map.model->root->ambient[2], 0.1f);
    EXPECT_GT(list.count, 0);
    EXPECT_GT(GetCollisionList().count, 0);
    ASSERT_EQ(map.model->LightCount(), lights);
    if (lights > 0) {
      const LightNode* light = map.model->LightAt(0);
      // Map scales the range by 0.52 and the inner range by a further half: 1000 and 400 in the
      // file would become 520 and 104. The tolerance grows with the value, as ranges differ
      // between files.
      EXPECT_NEAR(light->range, range0 * 0.52f, 1e-3f * range0);
      EXPECT_NEAR(light->innerRange, inner0 * 0.52f * 0.5f, 1e-3f * inner0 + 1e-6f);
      EXPECT_FLOAT_EQ(light->intensity, 1.0f);
    }
    // Every drawn mesh carries baked colours of at most 1.
    int meshes = 0, lit = 0;
    for (int i = 0; i < GetCollisionList().count; ++i) {
      auto* node = dynamic_cast<MeshNode*>(GetCollisionList().nodes[i]);
      if (node == nullptr || node->mesh == nullptr) continue;
      ++meshes;
      for (int v = 0; v < node->mesh->vertexCount; ++v) {
        const MeshVertex& mv = node->mesh->vertices[v];
        EXPECT_LE(std::fmax(mv.r, std::fmax(mv.g, mv.b)), 1.0f);
        // No vertex may be darker than the ambient 0.1, even in full shadow; the small slack is
        // for rounding.
        EXPECT_GE(mv.r, 0.1f - 1e-6f);
        lit += mv.r > 0.5f;
      }
      EXPECT_LE(node->mesh->faceCount, 32 * 8) << node->name.CStr();
    }
    EXPECT_GT(meshes, 0);
    EXPECT_GT(lit, 0);  // the sun reaches something

    // Drawn from the blue flag base, something of the level is on screen.
    RecordingDevice device;
    CameraNode camera;
    camera.position = map.flagBases[0];
    camera.position.y += 60.0f;
    camera.SetFar(2000.0f);
    map.Render(&device, &camera);
    // Render puts the camera under the map's scene by itself; it was never attached here.
    EXPECT_EQ(camera.root, map.scene);
    EXPECT_GT(device.Count("DrawMesh"), 0);
    // Takes the local camera out of the scene before either of them is destroyed.
    camera.Detach();
    list.DeleteAll();  // as the match frees its level list
  }
  // Checked after the loop, when the last map's destructor has run. A list left filled would mix
  // one arena's nodes into the next.
  EXPECT_EQ(GetCollisionList().count, 0);  // the last map took its list with it
}

TEST_F(MapLoad, AMissingModelFailsAndKeepsNothing) {
  TextureList list;
  Map map;
  // The path names no model. A failed load must leave the pointers null, because Render is called
  // on this same map below.
  EXPECT_EQ(map.Load("graphics.dat/nowhere/level.3ds", "", "bitmaps.dat/", &list), 0);
  EXPECT_EQ(map.loaded, 0);
  EXPECT_EQ(map.model, nullptr);
  EXPECT_EQ(map.scene, nullptr);
  RecordingDevice device;
  CameraNode camera;
  map.Render(&device, &camera);  // nothing to draw, nothing breaks
  EXPECT_EQ(device.Count("DrawMesh"), 0);
}

TEST(SunOfArena, ArenaTwoHasALowBrightSun) {
  struct Case {
    // Arena 2 alone has the sun at height 100 with colour 0.9, and arena 1 has it straight
    // overhead at z 0. Number 9, outside the five arenas, gets the same sun as arena 0.
    int arena;
    Vec3 position;
    float colour;
  } cases[] = {{0, Vec3(0, 8000, 4000), 0.45f}, {1, Vec3(0, 8000, 0), 0.45f},
               {2, Vec3(0, 100, 0), 0.9f},      {3, Vec3(0, 8000, 4000), 0.45f},
               {4, Vec3(0, 8000, 4000), 0.45f}, {9, Vec3(0, 8000, 4000), 0.45f}};
  for (const Case& c : cases) {
    const LevelSun sun = SunOfArena(c.arena);
    EXPECT_EQ(sun.position.y, c.position.y) << c.arena;
    EXPECT_EQ(sun.position.z, c.position.z) << c.arena;
    EXPECT_FLOAT_EQ(sun.colour.x, c.colour) << c.arena;
  }
}

}  // namespace
