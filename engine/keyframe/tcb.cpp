/*
 * Shapes the motion between keys: Ease bends local time, and TcbFactors precomputes the parts its
 * tangent weights multiply.
 */
#include "engine/keyframe/tcb.h"

#include <cmath>

#include "engine/keyframe/key_track.h"

float Ease(float a, float b, float u) {
  const float sum = a + b;
  if (sum == 0.0f) return u;
  // Overlapping ramps shrink until they meet: 1 and 1 become 0.5 each.
  if (sum > 1.0f) {
    a /= sum;
    b /= sum;
  }
  const float k = 1.0f / (2.0f - a - b);
  if (a > 0.0f && u < a) return k / a * u * u;
  if (b <= 0.0f || u < 1.0f - b) return k * (2.0f * u - a);
  return 1.0f - k / b * (1.0f - u) * (1.0f - u);
}

TcbFactors::TcbFactors(const Key& p, const Key& k, const Key& n) {
  // Half the frame span: frames 0, 10, 40 give fp = 0.5, fn = 1.5.
  const float d = static_cast<float>(n.frame - p.frame) * 0.5f;
  fp = d != 0.0f ? static_cast<float>(k.frame - p.frame) / d : 0.0f;
  fn = d != 0.0f ? static_cast<float>(n.frame - k.frame) / d : 0.0f;
  const float c = std::fabs(k.continuity);
  fp = fp + c - c * fp;
  fn = fn + c - c * fn;
  tm = (1.0f - k.tension) * 0.5f;
  cm = 1.0f - k.continuity;
  cp = 2.0f - cm;
  bm = 1.0f - k.bias;
  bp = 2.0f - bm;
}
