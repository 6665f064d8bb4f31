// The team flags of a match: the red flag of team 1 and the blue flag of
// team 2, standing on the level's flag bases, carried by players, returned
// home; and KillPlayer, what a hit does to its victim.
#pragma once
#include <cstdint>

#include "engine/math/vec3.h"

class AnimationQueue;
class Game;
class MeshNode;
class Model3DS;
class Player;
class PvfModel;

inline constexpr float kFlagCarryHeight = 40.0f;

class Flag {
 public:
  // Loads the flag's animation and model, takes its team's texture from the
  // level texture list (uploaded at once) and stands the mesh on the base.
  // A model without a mesh object leaves the flag without a mesh.
  Flag(Game* game, int team, const Vec3& base);
  // Detaches and frees the model with its mesh, the queue and animation.
  ~Flag();
  Flag(const Flag&) = delete;
  Flag& operator=(const Flag&) = delete;

  // When carried: hangs the mesh on the carrier's mesh, 40 units above it.
  void FollowCarrier();
  // Back on its base in the level scene, no longer carried. A flag of no
  // team only stops being carried.
  void ReturnToBase();

  std::int32_t word0 = 0;
  std::int32_t word1 = 15;
  PvfModel* animation = nullptr;
  AnimationQueue* queue = nullptr;
  Game* game = nullptr;
  std::uint8_t carried = 0;
  Player* carrier = nullptr;
  std::int32_t team = 0;  // 1 red, 2 blue
  Vec3 base{0.0f, 0.0f, 0.0f};
  MeshNode* mesh = nullptr;

 private:
  Model3DS* model_ = nullptr;
};

// A hit: a bot's brain state becomes killed, the local player is marked dead
// (a network player is left to its peer); a carried flag goes home.
void KillPlayer(Player* player);
