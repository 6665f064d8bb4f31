/*
 * Ties a flag's mesh to the scene: it hangs on the carrier's mesh while carried and on the level
 * scene at its base. The carrying state is held on both sides, in the flag's carried and carrier
 * and in the player's carrying and carriedFlag, so code that ends a carry must update both.
 * KillPlayer does this for a victim.
 */
#include "game/rules/flag.h"

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/model3ds/model_3ds.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/texture.h"
#include "engine/texture_list.h"
#include "game/level/level_map.h"
#include "game/match/game.h"
#include "game/media/animation_queue.h"
#include "game/media/pvf.h"
#include "game/players/player.h"
#include "game/shots/pellets.h"
#include "game/shots/shot_models.h"

namespace {
constexpr const char* kFlagDirectory = "graphics.dat/models/";
constexpr const char* kFlagAnimation = "graphics.dat/models/flag.pvf";
constexpr const char* kFlagModel = "graphics.dat/models/flag00.3ds";
constexpr const char* kBlueFlagTexture = "graphics.dat/models/blue.JPG";
constexpr const char* kRedFlagTexture = "graphics.dat/models/red.JPG";
constexpr std::int32_t kBotKilled = 7;
}  // namespace

Flag::Flag(Game* game_, int team_, const Vec3& base_) : game(game_), team(team_), base(base_) {
  animation = new PvfModel;
  LoadPVF(animation, kFlagAnimation, game != nullptr ? game->log : nullptr);
  queue = new AnimationQueue;
  model_ = new Model3DS(kFlagModel, kFlagDirectory);
  mesh = model_->MeshObjectCount() > 0 ? model_->MeshObjectAt(0) : nullptr;
  // An object without mesh data counts as no mesh, so the later null checks on mesh cover both
  // cases.
  if (mesh == nullptr || mesh->mesh == nullptr) {
    mesh = nullptr;
    return;
  }
  // Only team 2 gets the blue texture; every other team value gets the red one.
  Texture* texture = LevelTextures().Get(team == 2 ? kBlueFlagTexture : kRedFlagTexture, 3);
  if (texture != nullptr && game != nullptr && game->display != nullptr)
    texture->Upload(game->display->device);
  SetMeshTexture(mesh, texture, 0);
  mesh->position = base;
}

Flag::~Flag() {
  // The mesh leaves its parent first, so that the scene or a carrier does not keep a node that is
  // about to be freed.
  if (mesh != nullptr) mesh->Detach();
  FreeOwnModel(model_);
  delete queue;
  delete animation;
}

void Flag::FollowCarrier() {
  if (!carried || carrier == nullptr || mesh == nullptr || carrier->mesh == nullptr) return;
  mesh->AttachTo(carrier->mesh);
  // Relative to the carrier's mesh once attached, so the flag moves with it.
  mesh->position = Vec3(0.0f, kFlagCarryHeight, 0.0f);
}

// Does not touch carrier or the player's fields; the caller clears those.
void Flag::ReturnToBase() {
  carried = 0;
  if (team != 1 && team != 2) return;
  if (mesh == nullptr) return;
  mesh->Detach();
  if (game != nullptr && game->map != nullptr && game->map->scene != nullptr)
    mesh->AttachTo(game->map->scene);
  // The base is a level position, so it is set after the mesh has left the carrier.
  mesh->position = base;
}

void KillPlayer(Player* player) {
  if (player == nullptr) return;
  if (player->kind == PlayerBot) player->brainState = kBotKilled;
  if (player->kind == PlayerLocal) player->dead = 1;
  // Tests carrying first: carriedFlag is not cleared here and may still name the last flag.
  if (player->carrying) {
    if (Flag* flag = player->carriedFlag) {
      flag->carried = 0;
      flag->ReturnToBase();
      flag->carrier = nullptr;
    }
    player->carrying = 0;
  }
}
