// A keyboard-driven camera with inertia: arrow keys (numpad 8/4/6/2) turn,
// W and E roll, Q and A fly forward and back, Alt with the arrows slides,
// Space stops. Steps are per call (per frame); nothing checks collisions.
#pragma once

#include "engine/math/vec3.h"

class CameraNode;
class Keyboard;

class FlyCamera {
 public:
  FlyCamera() = default;

  // One step: turn rates from the keys, the turn applied to the camera's
  // local axes, velocity from the keys along them, the move, then damping.
  void Update(const Keyboard* keyboard, CameraNode* camera);
  // Z widens the view (zoom x 1.02), X narrows it (x 0.98), while held.
  void Zoom(const Keyboard* keyboard, CameraNode* camera);

  Vec3 velocity{0.0f, 0.0f, 0.0f};
  Vec3 moveStep{0.04f, 0.04f, 0.06f};
  Vec3 turnRate{0.0f, 0.0f, 0.0f};  // pitch, yaw, roll
  Vec3 turnStep{0.0006f, 0.0006f, 0.0008f};
  float velocityDamping = 0.982f;
  float turnDamping = 0.97f;
};
