/*
 * Turns held keys into changes of two persistent rates, one for turning and one for moving, and
 * applies both to a camera node on each call. The rates outlive the keys and fade by damping, so
 * the camera coasts to rest. Zooming is a separate call that keeps no state here.
 */
#include "engine/fly_camera.h"

#include "engine/math/matrix4.h"
#include "engine/scene/camera_node.h"
#include "platform/keyboard.h"

namespace {

// Scan codes of the keys the camera reads.
enum : int {
  kKeyW = 17,
  kKeyE = 18,
  kKeyQ = 16,
  kKeyA = 30,
  kKeyZ = 44,
  kKeyX = 45,
  kKeyAlt = 56,
  kKeySpace = 57,
  kKeyUp = 72,
  kKeyLeft = 75,
  kKeyRight = 77,
  kKeyDown = 80,
};

Vec3 Row(const Matrix4& m, int r) { return Vec3(m.m[4 * r], m.m[4 * r + 1], m.m[4 * r + 2]); }

}  // namespace

void FlyCamera::Update(const Keyboard* keyboard, CameraNode* camera) {
  if (keyboard == nullptr || keyboard->keyDown == nullptr || camera == nullptr) return;
  auto down = [keyboard](int key) { return keyboard->keyDown[key] != 0; };
  const bool alt = down(kKeyAlt);
  // Alt only stops new turn input; a turn rate left from earlier calls still rotates the camera
  // below.
  if (!alt) {
    if (down(kKeyLeft)) turnRate.y -= turnStep.y;
    if (down(kKeyRight)) turnRate.y += turnStep.y;
    if (down(kKeyUp)) turnRate.x += turnStep.x;
    if (down(kKeyDown)) turnRate.x -= turnStep.x;
    if (down(kKeyE)) turnRate.z -= turnStep.z;
    if (down(kKeyW)) turnRate.z += turnStep.z;
  }
  Matrix4 turn;
  EulerMatrix(turn, turnRate.x, turnRate.y, turnRate.z);
  turn.MultiplyRotation(camera->local);
  camera->local.CopyRotation(turn);

  // Read after the turn, so movement follows the new heading.
  const Vec3 x = Row(camera->local, 0), y = Row(camera->local, 1), z = Row(camera->local, 2);
  if (down(kKeyQ)) velocity += z * moveStep.z;
  if (down(kKeyA)) velocity -= z * moveStep.z;
  if (alt) {
    if (down(kKeyLeft)) velocity -= x * moveStep.x;
    if (down(kKeyRight)) velocity += x * moveStep.x;
    if (down(kKeyUp)) velocity += y * moveStep.y;
    if (down(kKeyDown)) velocity -= y * moveStep.y;
  }
  // Comes after the movement keys, so Space overrides them; turning is not stopped.
  if (down(kKeySpace)) velocity = Vec3(0.0f, 0.0f, 0.0f);

  camera->position += velocity;
  // Damping caps the speed: holding Q settles at 0.06 / (1 - 0.982), about 3.33 units per call.
  velocity *= velocityDamping;
  turnRate *= turnDamping;
}

void FlyCamera::Zoom(const Keyboard* keyboard, CameraNode* camera) {
  if (keyboard == nullptr || keyboard->keyDown == nullptr || camera == nullptr) return;
  if (keyboard->keyDown[kKeyZ] != 0) camera->SetFov(camera->zoom * 1.02f);
  if (keyboard->keyDown[kKeyX] != 0) camera->SetFov(camera->zoom * 0.98f);
}
