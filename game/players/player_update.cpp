// The per-frame update of a player: the part every kind shares, the local
// player's input, turning, movement, camera and footsteps, and the level
// collision shared with the bots.
#include <cmath>

#include "engine/mesh.h"
#include "engine/ray.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/timer.h"
#include "game/level/collision.h"
#include "game/level/level_map.h"
#include "game/match/game.h"
#include "game/match/game_mode.h"
#include "game/match/match_log.h"
#include "game/match/network_branches.h"
#include "game/media/animation_queue.h"
#include "game/media/sound_bank.h"
#include "game/players/player.h"
#include "game/records/key_map.h"
#include "game/records/record_tables.h"
#include "game/records/settings.h"
#include "game/rules/flag.h"
#include "game/rules/objective_step.h"
#include "game/rules/roster.h"
#include "game/shots/pellets.h"
#include "host/text1251.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace {
constexpr float kRestartTimeScale = 0.001f;
constexpr float kStepPerTs = 8.0f;
constexpr float kTurnPerTs = 0.005f;
constexpr float kCrouchFactor = 0.3f;
constexpr float kRunFactor = 2.5f;
constexpr int kScanRespawn = 0x3F;
constexpr float kProbeLength = 26.249998f;
constexpr float kProbeThreshold = 22.5f;
constexpr float kForwardThresholdFirstPerson = 33.75f;
constexpr float kSideThresholdFirstPerson = 29.249998f;
constexpr float kThirdPersonDistance = 130.0f;
constexpr float kFirstPersonReach = 100.0f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kDegToRad = 0.017453292f;
constexpr int kGunReload = 0;
constexpr int kGunFire = 1;

bool g_respawnLatch = false;  // the respawn key acted and is still held

Vec3 Row(const Matrix4& m, int r) { return Vec3(m.m[r * 4], m.m[r * 4 + 1], m.m[r * 4 + 2]); }

bool ScanDown(const Game* g, int scan) {
  if (g->input == nullptr || g->input->keyboard == nullptr || g->input->keyboard->keyDown == nullptr)
    return false;
  return scan > 0 && scan < 128 && g->input->keyboard->keyDown[scan] != 0;
}
bool ActionDown(const Game* g, KeyAction action) { return ScanDown(g, GetKeyMap().Get(action)); }

const char* SkipName() { return W1251("НЕВАЖНО"); }

// One movement probe from the body along dir; the hit point or none.
bool Probe(LevelProbe& probe, const Vec3& from, const Vec3& dir) {
  probe.origin = from;
  probe.direction = NormalizeOrZero(dir);
  Ray ray{Vec3(0, 0, 0), from, probe.direction};
  probe.hitFlag = SweepTest(&probe.result, nullptr, &ray, kProbeLength, kSweepMovement, SkipName()) != 0;
  probe.hit = ray.hit;
  return probe.hitFlag != 0;
}

// Plays a footstep group when silent and stops the other one.
void Footsteps(int play, int stop) {
  MatchSoundBank* sounds = GetMatchSounds();
  if (sounds == nullptr) return;
  // The next step waits until the group is silent, so calling this each frame does not stack
  // sounds.
  if (!sounds->IsGroupPlaying(play)) {
    sounds->ShuffleCursor(play);
    sounds->PlayNext(play, 0, GetEffectsVolume());
  }
  if (sounds->IsGroupPlaying(stop)) sounds->StopGroup(stop);
}
}  // namespace

void SetGunAction(Game* game, int action);  // the first-person gun's next action

// Every kind shares the clock, animation and objective step; after that only the local player and
// the bots go on, with steps scaled by ts: a 16 ms frame gives ts 0.16 and a step of 1.28 units.
void Player::Update() {
  if (game == nullptr || body == nullptr) return;
  prevTime = thisTime;
  thisTime = TimerMs();
  const float ts = game->restartPending ? kRestartTimeScale : float(thisTime - prevTime) * 0.01f;

  if (game->redFlag != nullptr) game->redFlag->FollowCarrier();
  if (game->blueFlag != nullptr) game->blueFlag->FollowCarrier();

  move = backStep = upStep = rightStep = turn = Vec3(0, 0, 0);
  rotation.SetIdentity();
  stepSize = Vec3(ts * kStepPerTs, ts * kStepPerTs, ts * kStepPerTs);
  turnStep = Vec3(ts * kTurnPerTs, ts * kTurnPerTs, ts * kTurnPerTs);
  MATCH_LOG(game, "Time_Scale: %f", double(ts));
  startPosition = body->position;
  if (game->display != nullptr) Mouse::SetPosition(game->display->width / 2, game->display->height / 2);

  if (queue != nullptr && mesh != nullptr) {
    if (wantedAnim != currentAnim) queue->TrimToTwo();
    if (!queue->Step(mesh, animModel, ts, AnimationQueue::Linear, nullptr)) {
      const AnimationRange& r = BodyAnimationRanges[wantedAnim >= 0 && wantedAnim < kBodyAnimations ? wantedAnim : 0];
      queue->PushRange(r.first, r.last);
    }
  }

  if (!observer) RunObjectiveStep(this);

  switch (kind) {
    case PlayerNetwork:
      return;
    case PlayerBot:
      UpdateBot(ts);
      return;
    default:
      UpdateLocal(ts);
  }
}

void Player::UpdateLocal(float ts) {
  // Copied before the keys choose again, so a new animation leaves the two fields unequal until
  // the next Update, which then trims the queue and carries on with the new range.
  currentAnim = wantedAnim;
  bool moved = false;
  crouching = ActionDown(game, KeyCrouch) ? 1 : 0;
  // Only the horizontal steps change, because stepSize.y drives gravity. Running is refused while
  // crouched, so the two factors never combine: a step of 1.28 becomes 0.384 crouched or 3.2
  // running.
  if (crouching) {
    stepSize.x *= kCrouchFactor;
    stepSize.z *= kCrouchFactor;
  }
  running = ActionDown(game, KeyRun) && !crouching ? 1 : 0;
  if (running) {
    stepSize.x *= kRunFactor;
    stepSize.z *= kRunFactor;
  }

  // The respawn key acts once per press.
  if (!ScanDown(game, kScanRespawn)) {
    g_respawnLatch = false;
  } else if (!g_respawnLatch) {
    CountHit(0, 0);
    if (game->isNetwork) {
      NetRespawnKey(game, this);
    } else {
      Respawn(1);
    }
    g_respawnLatch = true;
  }

  const int cx = game->display->width / 2, cy = game->display->height / 2;
  LookInput look;
  look.dx = Mouse::X() - cx;
  look.dy = Mouse::Y() - cy;
  look.lookUp = ActionDown(game, KeyLookUp);
  look.lookDown = ActionDown(game, KeyLookDown);
  look.sensitivity = game->mouseScale;
  look.ts = ts;
  UpdateLook(this, look);

  const bool strafe = ActionDown(game, KeyStrafeMode);
  // The yaw steps are magnitudes, so the sign of dx or the key picks the side. The strafe mode key
  // switches off the turn keys but not the mouse.
  if (look.dx < 0 || (ActionDown(game, KeyTurnLeft) && !strafe)) {
    turn.y -= turnStep.y + (look.dx < 0 ? mouseYawStep : keyYawStep);
    wantedAnim = crouching ? AnimCrouchLeft : AnimTurnLeft;
    moved = true;
  }
  if (look.dx > 0 || (ActionDown(game, KeyTurnRight) && !strafe)) {
    turn.y += turnStep.y + (look.dx > 0 ? mouseYawStep : keyYawStep);
    wantedAnim = crouching ? AnimCrouchRight : AnimTurnRight;
    moved = true;
  }

  // The turn applied to the body's rotation, the position untouched.
  EulerMatrix(rotation, turn.x, turn.y, turn.z);
  Matrix4 inverseTurn;
  InverseRotation(inverseTurn, rotation);
  // Multiplying the two inverses and inverting the result gives the product in the opposite order,
  // so the turn is composed from the other side than a plain MultiplyRotation would do.
  Matrix4 r = body->local;
  r.Invert3x3();
  r.MultiplyRotation(inverseTurn);
  r.Invert3x3();
  body->local.CopyRotation(r);

  // Taken after the turn, so movement follows the new heading. While falling, these vectors stay
  // at the zero Update gave them and the keys cannot steer.
  if (!falling) {
    backStep = Row(body->local, 0) * stepSize.x;
    upStep = Row(body->local, 1) * stepSize.y;
    rightStep = Row(body->local, 2) * stepSize.z;
  }
  // Opposite keys cancel in move, but the last key tested sets the animation: forward together
  // with back adds no movement and plays the backward one.
  if (ActionDown(game, KeyForward)) {
    move -= backStep;
    wantedAnim = crouching ? AnimCrouchForward : (running ? AnimRun : AnimWalk);
    moved = true;
  }
  if (ActionDown(game, KeyBack)) {
    move += backStep;
    wantedAnim = crouching ? AnimCrouchBack : (running ? AnimRunBack : AnimWalkBack);
    moved = true;
  }
  if (ActionDown(game, KeyStepLeft)) {
    move -= rightStep;
    wantedAnim = crouching ? AnimCrouchLeft : AnimStepLeft;
    moved = true;
  }
  if (ActionDown(game, KeyStepRight)) {
    move += rightStep;
    wantedAnim = crouching ? AnimCrouchRight : AnimStepRight;
    moved = true;
  }

  const std::uint32_t now = TimerMs();
  // The unsigned difference stays right when the timer wraps. lastShot is stamped even when Fire
  // finds the magazine empty, so the empty sound keeps the same interval.
  if (!observer && !invulnerable && (ActionDown(game, KeyFire) || Mouse::Buttons() != 0) &&
      now - lastShot >= std::uint32_t(fireInterval)) {
    Fire();
    SetGunAction(game, kGunFire);
    lastShot = now;
  }
  if (ActionDown(game, KeyReloadMagazine)) {
    // Tested before the reload, which changes both numbers: 5 of 20 with 20 in reserve becomes a
    // full magazine, and the gun would get no reload action.
    if (magazine < capacity && reserve != 0) SetGunAction(game, kGunReload);
    ReloadMagazine();
  }
  if (!moved) wantedAnim = crouching ? AnimCrouch : AnimStand;

  if (!game->restartPending) MoveLocal();
  if (game->map != nullptr && game->map->scene != nullptr && body->parent != game->map->scene)
    body->AttachTo(game->map->scene);
  mouseX = Mouse::X();
  mouseY = Mouse::Y();

  if (CameraNode* camera = game->camera) {
    const Vec3 at = body->position;
    const Vec3 up(0.0f, -1.0f, 0.0f);
    const float half = HalfHeight();
    Vec3 eye = at;
    if (game->view == 1) {
      eye = at + Row(body->local, 0) * kThirdPersonDistance;
      LookAt(&camera->local, &eye, &at, &up);
      // Raised after LookAt, so the camera moves up without tilting down at the body.
      eye.y += half * 1.5f;
      camera->SetNear(1.0f);
    } else {
      // Aims along the body's right row, so the view is a quarter turn off until the rotation by
      // kHalfPi below; the pitch goes on last, over the corrected heading.
      const Vec3 target = eye + Row(body->local, 2) * kFirstPersonReach;
      LookAt(&camera->local, &eye, &target, &up);
      Matrix4 e;
      EulerMatrix(e, 0.0f, -kHalfPi, 0.0f);
      e.Multiply(camera->local, camera->local);
      eye.y += half * 0.8f;
      camera->SetNear(20.0f);
      Matrix4 p;
      EulerMatrix(p, pitch * kDegToRad, 0.0f, 0.0f);
      p.Multiply(camera->local, camera->local);
    }
    camera->position = eye;
  }

  shooter->Update();
  // Turning also sets moved, so footsteps sound while the player turns on the spot.
  if (moved && !invulnerable) {
    if (running) {
      Footsteps(MatchSoundRun, MatchSoundWalk);
    } else {
      Footsteps(MatchSoundWalk, MatchSoundRun);
    }
  }
}

void Player::MoveLocal() {
  // Grows by 0.1 per falling frame, so the drop speeds up: with a vertical step of 1.28, the third
  // frame's gravity is 1.3 x 1.28, about 1.66.
  fallAccumulator = falling ? fallAccumulator + 0.1f : 0.0f;
  if (invulnerable) {
    // Clearing velocity too keeps a half-spent glide from resuming when protection ends.
    move = velocity = Vec3(0, 0, 0);
    return;
  }
  const Vec3 g(0.0f, -(fallAccumulator + 1.0f) * stepSize.y, 0.0f);
  // Closes half the gap each frame: with move held at 10 from rest it gives 5, 7.5, 8.75, which
  // softens starts and stops. It must read move before CollideLevel, which overwrites it.
  velocity.x += (move.x - velocity.x) * 0.5f;
  velocity.y += (move.y - velocity.y) * 0.5f;
  velocity.z += (move.z - velocity.z) * 0.5f;
  body->position += velocity;
  body->position += g;
  if (CollideLevel() == 0) body->position -= g;
  // By now move holds CollideLevel's push away from surfaces, not the key movement.
  body->position += move;
  GuardTunnelling();
}

void Player::GuardTunnelling() {
  const Vec3 moved = body->position - startPosition;
  const float distance = Length(moved);
  if (distance > 0.0f) {
    RayHit hit;
    Ray ray{Vec3(0, 0, 0), startPosition, NormalizeOrZero(moved)};
    const char* own = mesh != nullptr && mesh->name.Get() != nullptr ? mesh->name.Get() : SkipName();
    // Swept from the frame's start over twice the distance, but only a hit nearer than the new
    // position counts: after moving 10, a wall at 6 sends the body back, one at 14 does not.
    if (SweepTest(&hit, nullptr, &ray, distance * 2.0f, kSweepMovement, own) &&
        Length(ray.hit - startPosition) < distance)
      body->position = startPosition;
  }
}

// Five probes from one point: down, back, forward, right, left. Their pushes add up in move, which
// the caller must apply; falling and the result come from the down probe alone.
int Player::CollideLevel() {
  move = Vec3(0, 0, 0);
  const Vec3 at = body->position;
  const Matrix4& m = body->local;
  const Vec3 dirs[5] = {Row(m, 1).Negated(), Row(m, 0), Row(m, 0).Negated(), Row(m, 2),
                        Row(m, 2).Negated()};
  const bool firstPerson = game != nullptr && game->view == 0;
  // In first person the forward and side limits exceed kProbeLength, so any hit within that length
  // pushes: a wall 26 ahead moves the body 7.75 back.
  const float thresholds[5] = {kProbeThreshold, kProbeThreshold,
                               firstPerson ? kForwardThresholdFirstPerson : kProbeThreshold,
                               firstPerson ? kSideThresholdFirstPerson : kProbeThreshold,
                               firstPerson ? kSideThresholdFirstPerson : kProbeThreshold};
  bool ground = false;
  for (int k = 0; k < 5; ++k) {
    LevelProbe& probe = probes[k];
    const bool hit = !(k == 1 && kind == PlayerBot) && Probe(probe, at, dirs[k]);
    // Probe did not run for the bot's back ray, so the flag is cleared here instead.
    if (k == 1 && kind == PlayerBot) probe.hitFlag = 0;
    const float d = hit ? Length(probe.hit - at) : 0.0f;
    // Ground counts up to 26.25, while falling ends only under 22.5: at 24 the result is 1 and
    // falling is set, at 20 the body is pushed up 2.5 and falling is cleared.
    if (k == 0) ground = hit && d <= kProbeLength;
    if (hit && d < thresholds[k]) {
      MATCH_LOG(game, "%f", double(d));
      move -= probe.direction * (thresholds[k] - d);
      if (k == 0) falling = 0;
    } else if (k == 0) {
      falling = 1;
    }
  }
  return ground ? 1 : 0;
}
