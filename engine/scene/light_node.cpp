/*
 * Keeps a light's cached intensity / range in step with its setters and adds its diffuse share at
 * a surface point to a running colour.
 */
#include "engine/scene/light_node.h"

#include <cmath>

#include "engine/math/fast_inv_sqrt.h"

LightNode::LightNode() {
  type = NODE_LIGHT;
  radius = range;
}

void LightNode::SetRange(float r) {
  range = r;
  radius = r;
  intensityOverRange = intensity / range;
}

void LightNode::SetIntensity(float i) {
  intensity = i;
  intensityOverRange = intensity / range;
}

void LightNode::Illuminate(const Vec3& point, const Vec3& normal, Vec3& out) const {
  float f = 0.0f;
  if (kind == kLightDirectional) {
    // Unlike the point case, intensity plays no part here.
    f = Dot(ViewDirection(), normal);
    if (std::signbit(f)) return;
  } else if (kind == kLightPoint) {
    const Vec3 toLight = WorldPosition() - point;
    const float c = Dot(toLight, normal);
    if (c < 0.0f) return;
    // c still contains the distance, which the inverse root cancels: intensity 1, range 100,
    // distance 50, facing straight on give (0.02 - 0.01) x 50 = 0.5.
    f = (FastInvSqrt(LengthSq(toLight)) * intensity - intensityOverRange) * c;
    if (!(f >= 0.0f)) return;  // beyond the range (or a zero range)
  } else {
    return;
  }
  out.x += f * colour[0];
  out.y += f * colour[1];
  out.z += f * colour[2];
}

DirectionalLight::DirectionalLight() {
  kind = kLightDirectional;
  boundsFlags &= ~kBoundsBounded;
}
