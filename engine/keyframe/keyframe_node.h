// One animated object of a 3DS model: the scene node it moves, its keyframer
// identity and up to four key tracks.
#pragma once
#include <cstdint>

#include "engine/math/vec3.h"
#include "engine/string.h"

class KeyTrack;
class SceneNode;

// KeyframeNode::kind values.
enum KeyframeKind : std::int32_t {
  KF_MESH = 0,
  KF_LIGHT = 1,
  KF_CAMERA = 3,
  KF_DUMMY = 4,
  KF_TARGET = 5,
  KF_OBJECT = 6,  // an object whose type is not known yet
};

class KeyframeNode {
 public:
  KeyframeNode() = default;
  ~KeyframeNode();  // deletes the tracks, not the object
  KeyframeNode(const KeyframeNode&) = delete;
  KeyframeNode& operator=(const KeyframeNode&) = delete;

  // Evaluates the tracks at the frame and moves the object: position, the
  // rotation as the whole local matrix, the roll turned onto it, and for
  // cameras the view angle. Nothing without an object.
  void Apply(float frame);

  SceneNode* object = nullptr;  // not owned
  String name;
  std::int32_t kind = KF_OBJECT;
  std::int32_t nodeId = -2;
  std::int32_t parentId = -1;  // 65535 or more (or negative): no parent
  Vec3 pivot{0.0f, 0.0f, 0.0f};
  KeyTrack* position = nullptr;  // LocationKey values
  KeyTrack* rotation = nullptr;  // RotationKey values
  KeyTrack* roll = nullptr;      // ScalarKey values, radians
  KeyTrack* fov = nullptr;       // ScalarKey values, degrees
};
