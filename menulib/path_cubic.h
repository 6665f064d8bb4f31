// The cubic along which icons, pictures and letters fly in.
#pragma once

// b + (c - a) p + (2a - 2b + c - d) p^2 + (-a + b - c + d) p^3: from b at
// p = 0 to c at p = 1, with tangent c - a at the start and d - b at the end.
inline float PathCubic(float a, float b, float c, float d, float p) {
  const float p2 = p * p;
  const float p3 = p2 * p;
  return b + (c - a) * p + (2.0f * a - 2.0f * b + c - d) * p2 + (-a + b - c + d) * p3;
}
