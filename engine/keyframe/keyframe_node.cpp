/*
 * Moves a scene object by evaluating each track into its result key and converting that value for
 * the object. The casts rely on each track holding the key class named for it in the header.
 */
#include "engine/keyframe/keyframe_node.h"

#include <cmath>

#include "engine/keyframe/key_track.h"
#include "engine/keyframe/keys.h"
#include "engine/math/quaternion.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/scene_node.h"

KeyframeNode::~KeyframeNode() {
  delete position;
  delete rotation;
  delete roll;
  delete fov;
}

void KeyframeNode::Apply(float frame) {
  if (object == nullptr) return;
  if (position != nullptr && position->Evaluate(frame))
    object->position = static_cast<const LocationKey*>(position->Result())->value;
  if (rotation != nullptr && rotation->Evaluate(frame))
    QuatToMatrix(static_cast<const RotationKey*>(rotation->Result())->value, object->local);
  // Must follow the rotation, which rewrites the matrix. Only the 3 x 3 part is copied back, so
  // the rest of the local matrix stays.
  if (roll != nullptr && roll->Evaluate(frame)) {
    Matrix4 turned;
    EulerMatrix(turned, 0.0f, 0.0f, static_cast<const ScalarKey*>(roll->Result())->value);
    turned.MultiplyRotation(object->local);
    object->local.CopyRotation(turned);
  }
  if (kind == KF_CAMERA && fov != nullptr && fov->Evaluate(frame)) {
    const float degrees = static_cast<const ScalarKey*>(fov->Result())->value;
    // Half the angle, in radians, becomes a projection factor: 90 degrees gives 1 / tan(45
    // degrees) = 1.
    static_cast<CameraNode*>(object)->SetFov(1.0f / std::tan(degrees * 0.0174532924f * 0.5f));
  }
}
