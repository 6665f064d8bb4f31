// The device's light set and the engine's diffuse light formula, evaluated
// on the CPU so that live light matches the light baked into vertex colours.
#pragma once

#include <vector>

#include "renderer/gl/matrix_ops.h"

namespace glr {

struct Rgb {
  float r, g, b;
};

struct Light {
  int kind = 1;           // 0 directional, 1 point; others add nothing
  P3 position{0, 0, 0};   // world position (row 3 of the light's world matrix)
  P3 direction{0, 0, 1};  // row 2 of the light's world matrix
  float intensity = 1.0f;
  float intensityOverRange = 0.01f;
  Rgb colour{1, 1, 1};
};

class LightSet {
 public:
  void Clear() { lights_.clear(); }
  void Add(const Light& l) { lights_.push_back(l); }
  bool Empty() const { return lights_.empty(); }
  const std::vector<Light>& All() const { return lights_; }

  // Sum of every light's contribution at a world point with a world normal:
  // directional f = direction . normal; point f = intensity x cos x (1 - d/range)
  // computed as (intensity / |L| - intensity / range) x (L . normal);
  // a light adds f x colour only where f >= 0.
  Rgb Evaluate(P3 point, P3 normal) const;

 private:
  std::vector<Light> lights_;
};

}  // namespace glr
