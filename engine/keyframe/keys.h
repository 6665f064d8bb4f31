#pragma once

#include "engine/keyframe/key_track.h"
#include "engine/math/quaternion.h"
#include "engine/math/vec3.h"

// A position key: Hermite curve through TCB tangents.
class LocationKey : public Key {
 public:
  void Interpolate(const Key* prev2, const Key* prev, Key* from, Key* to, float u) override;

  Vec3 value{0, 0, 0};
  Vec3 inTangent{0, 0, 0};
  Vec3 outTangent{0, 0, 0};
};

// A rotation key: absolute orientation, squad between keys.
class RotationKey : public Key {
 public:
  void Interpolate(const Key* prev2, const Key* prev, Key* from, Key* to, float u) override;

  Quaternion value{0, 0, 0, 1};
  Quaternion tangentA{0, 0, 0, 1};
  Quaternion tangentB{0, 0, 0, 1};
};

// A scalar key (roll, view angle): Hermite curve through TCB tangents.
class ScalarKey : public Key {
 public:
  void Interpolate(const Key* prev2, const Key* prev, Key* from, Key* to, float u) override;

  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};
