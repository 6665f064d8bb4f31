/*
 * Sums the diffuse light reaching a point, leaving out lights behind the surface.
 */
#include "renderer/gl/light_set.h"

#include <cmath>

namespace glr {

Rgb LightSet::Evaluate(P3 point, P3 normal) const {
  Rgb sum{0, 0, 0};
  for (const Light& l : lights_) {
    float f = -1.0f;
    if (l.kind == 0) {
      f = Dot(l.direction, normal);
    } else if (l.kind == 1) {
      const P3 toLight = Sub(l.position, point);
      const float c = Dot(toLight, normal);
      if (c < 0.0f) continue;
      const float s = Dot(toLight, toLight);
      const float inv = s > 0.0f ? 1.0f / std::sqrt(s) : 0.0f;
      // With intensity 1, intensityOverRange 0.01 and a light 50 units straight along the normal,
      // c is 50 and f is (0.02 - 0.01) x 50 = 0.5.
      f = (inv * l.intensity - l.intensityOverRange) * c;
    }
    // Written negated so that NaN is dropped too; other kinds keep f at -1 and end here.
    if (!(f >= 0.0f)) continue;
    sum.r += f * l.colour.r;
    sum.g += f * l.colour.g;
    sum.b += f * l.colour.b;
  }
  return sum;
}

}  // namespace glr
