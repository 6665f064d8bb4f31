// A match assembled by hand for unit tests: the match object's fields, a
// map with spawn points and a scene, players with body nodes and box meshes
// of a known height, and level boxes in the collision list; nothing is
// loaded from files.
#pragma once
#include <memory>
#include <new>
#include <vector>

#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "game/level/level_map.h"
#include "game/match/game.h"
#include "game/players/player.h"
#include "platform/keyboard.h"

namespace matchtest {

// A mesh node holding an axis-aligned box around its own origin, faces
// pointing out (front faces for rays from outside).
MeshNode* NewBox(const Vec3& half);

struct BareMatch {
  BareMatch();
  ~BareMatch();
  BareMatch(const BareMatch&) = delete;
  BareMatch& operator=(const BareMatch&) = delete;

  // A player of the team standing at `at` (its body node in the scene) with
  // a box mesh of the given height, 30 units wide.
  Player* Add(int team, Vec3 at, float height = 80.0f);
  // A level box centred at `at`; the collision list is rebuilt from the
  // scene's level boxes.
  MeshNode* AddLevelBox(Vec3 at, Vec3 half);
  // World matrices after moving nodes by hand.
  void Update() { scene.Update(); }

  alignas(Game) unsigned char storage[sizeof(Game)];
  Game& game = *new (storage) Game(Game::FieldsOnly{});
  GameDisplay display;
  GameInput input;
  Keyboard keyboard;
  Map map;
  SceneRoot scene;
  SceneNode level;  // the level boxes hang here
  Player* slots[kMaxPlayers] = {};
  std::vector<std::unique_ptr<MeshNode>> meshes;
};

}  // namespace matchtest
