// One participant of a match: the local player (keyboard and mouse), a bot
// (its brain) or a network player (state from peer messages). The match keeps
// up to eight in slots 0 to 7; slot 0 is always the local player.
#pragma once
#include <cstdint>

#include "engine/math/matrix4.h"
#include "engine/math/vec3.h"
#include "engine/ray_hit.h"
#include "game/level/waypoint_walk.h"

class AnimationQueue;
class Flag;
class Game;
class MeshNode;
class Model3DS;
class Player;
class PvfModel;
class SceneNode;

enum PlayerKind : std::int32_t {
  PlayerLocal = 0,
  PlayerNetwork = 1,
  PlayerBot = 2,
};

// Frame ranges of the body animation (frames 0 to 269), by animation index.
struct AnimationRange {
  std::int32_t first;
  std::int32_t last;
};
inline constexpr int kBodyAnimations = 24;
extern const AnimationRange BodyAnimationRanges[kBodyAnimations];

// Animation indices the update uses.
enum BodyAnimation : std::int32_t {
  AnimStart = 0,
  AnimStand = 1,
  AnimWalk = 3,
  AnimTurnRight = 4,
  AnimTurnLeft = 5,
  AnimWalkBack = 6,
  AnimRun = 8,
  AnimStepRight = 9,
  AnimStepLeft = 10,
  AnimRunBack = 11,
  AnimCrouch = 14,
  AnimCrouchForward = 16,
  AnimCrouchRight = 17,
  AnimCrouchLeft = 18,
  AnimCrouchBack = 19,
};

// One ray of the level collision around a body.
struct LevelProbe {
  Vec3 origin{0.0f, 0.0f, 0.0f};
  Vec3 direction{0.0f, 0.0f, 0.0f};
  Vec3 hit{0.0f, 0.0f, 0.0f};
  std::uint8_t hitFlag = 0;
  RayHit result;
};

// What a pellet records as its owner: the match and the firing player.
class Shooter {
 public:
  Shooter(Game* game, Player* owner) : game(game), owner(owner) {}
  // Local player: starts or clears the match's empty-magazine notice. Then
  // clears the fired flag.
  void Update();

  Game* game;
  Player* owner;
  std::uint8_t fired = 0;
};

inline constexpr std::int32_t kLocalFireInterval = 200;  // ms
inline constexpr std::int32_t kOtherFireInterval = 5000;
inline constexpr std::int32_t kProtectionSteps = 4;

class Player {
 public:
  // Slot -1, kind network, magazine 20, capacity, reserve and fire interval
  // 0, every flag 0; both update times stamped now; a Shooter and an empty
  // animation model holder. The creator fills nodes, queue, model, kind,
  // role, ammunition and fire interval.
  Player(Game* game, int team);
  // Detaches the nodes, deletes the body node, the body model with its mesh
  // node, the queue and the Shooter.
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Once per frame for every player that is not frozen.
  void Update();
  // The level probes: 1 when the down probe hit anything within its length.
  int CollideLevel();
  // On the player's Shooter: 1 when a pellet left, else 0.
  static int Fire(Shooter* shooter);
  int Fire() { return Fire(shooter); }
  void ReloadMagazine();
  // Places the player on the spawn point farthest from everyone else, refills
  // it (Reset) and, with protect, starts the four-step protection.
  void Respawn(int protect);
  void Reset();
  void DetachNodes();

  // The local player's steps of Update (input, turning, moving, camera,
  // footsteps).
  void UpdateLocal(float ts);
  // The bot's brain and physics (game/players/bot.cpp).
  void UpdateBot(float ts);
  // Gravity, velocity smoothing, level collision and the tunnelling guard.
  void MoveLocal();
  // A move from the start position that would pass through a wall (the ray
  // towards the new position hits closer than it) puts the player back.
  void GuardTunnelling();
  // Half the height of the mesh's bounding box, 0 without a mesh.
  float HalfHeight() const;
  // Position of the transform node, or the origin without one.
  Vec3 BodyPosition() const;

  std::int32_t slot = -1;
  std::uint32_t netId = 0;
  std::uint32_t thisTime = 0;
  std::uint32_t prevTime = 0;
  std::uint32_t createdAt = 0;
  Game* game = nullptr;
  Vec3 startPosition{0.0f, 0.0f, 0.0f};
  MeshNode* mesh = nullptr;  // the body model's first mesh object
  SceneNode* body = nullptr;  // the transform node, owned
  Model3DS* model = nullptr;  // the body model, owned
  AnimationQueue* queue = nullptr;
  PvfModel* animModel = nullptr;  // from the animation cache, not owned
  std::int32_t wantedAnim = 0;
  std::int32_t currentAnim = 0;
  SceneNode* nameTag = nullptr;
  std::int32_t kind = PlayerNetwork;
  std::int32_t role = 0;
  std::int32_t mouseX = 0;
  std::int32_t mouseY = 0;
  // Turning filter: last mouse offsets (vertical one x 4), smoothed mouse
  // yaw and pitch steps, smoothed key yaw and pitch steps.
  float lastMouseX = 0.0f;
  float lastMouseY = 0.0f;
  float mouseYawStep = 0.0f;
  float mousePitchStep = 0.0f;
  float keyYawStep = 0.0f;
  float keyPitchStep = 0.0f;
  std::int32_t running = 0;
  std::int32_t crouching = 0;
  std::int32_t falling = 0;
  float fallAccumulator = 0.0f;
  std::uint32_t lastShot = 0;
  std::int32_t fireInterval = 0;
  Vec3 move{0.0f, 0.0f, 0.0f};
  Vec3 velocity{0.0f, 0.0f, 0.0f};
  Vec3 stepSize{0.0f, 0.0f, 0.0f};
  Vec3 turn{0.0f, 0.0f, 0.0f};
  Vec3 turnStep{0.0f, 0.0f, 0.0f};
  std::int32_t team = 0;  // 1 red, 2 blue
  std::int32_t magazine = 20;
  std::int32_t capacity = 0;
  std::int32_t reserve = 0;
  std::uint8_t dead = 0;
  std::uint8_t carrying = 0;
  Flag* carriedFlag = nullptr;
  Shooter* shooter = nullptr;
  Vec3 backStep{0.0f, 0.0f, 0.0f};   // backward row x x step
  Vec3 upStep{0.0f, 0.0f, 0.0f};     // up row x y step
  Vec3 rightStep{0.0f, 0.0f, 0.0f};  // right row x z step
  Matrix4 rotation;
  std::uint32_t protectionStart = 0;
  std::int32_t protectionCounter = -99;
  std::uint8_t protectionActive = 0;
  std::uint8_t invulnerable = 0;
  std::uint8_t frozen = 0;
  std::uint8_t soundPlayed = 0;  // the countdown sound of this step
  std::uint8_t observer = 0;
  float pitch = 0.0f;  // degrees, -60 to 60, positive looks down
  float gas = 1.0f;    // gas level of the rifle, 0 to 1
  std::uint32_t clock = 0;

  // ---- Bot fields (the bots' code reads and writes them) ----
  Player* botTarget = nullptr;
  std::uint32_t runToggleTime = 0;
  std::uint32_t waypointCheckTime = 0;
  Vec3 checkPosition{0.0f, 0.0f, 0.0f};
  std::uint32_t lookTime = 0;
  Vec3 stillPosition{0.0f, 0.0f, 0.0f};
  std::uint32_t stillSince = 0;
  Vec3 endPosition{0.0f, 0.0f, 0.0f};
  Vec3 aimPoint{0.0f, 0.0f, 0.0f};
  std::int32_t strafeCounter = 0;
  std::int32_t strafeDirection = 1;
  std::int32_t brainState = 0;
  BotPath waypoints;  // path, point and direction on the bot paths
  LevelProbe probes[5];
};

// Sets the node's rotation to face the point: backward row from the point to
// the node, up (0, 1, 0), right = (back.z, 0, -back.x); zero rows when
// degenerate; translation row zero.
void FaceTowards(SceneNode* node, const Vec3& point);
// v made unit length, or zero when it cannot be.
Vec3 NormalizeOrZero(const Vec3& v);
// The turning filter and pitch of one local update: the mouse offset from
// the display centre (screen y down), the look keys, the match's mouse
// sensitivity and the time scale. Keeps the pitch within -60 to 60.
struct LookInput {
  int dx = 0, dy = 0;
  bool lookUp = false, lookDown = false;
  float sensitivity = 1.0f;
  float ts = 1.0f;
};
void UpdateLook(Player* player, const LookInput& in);
inline constexpr float kMaxPitch = 60.0f;
