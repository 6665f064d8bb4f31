/*
 * Tests a ray against a sphere or a face. On a hit both tests store the point in the ray and
 * return 1; otherwise they leave it alone, so RaySegmentLength needs a hit first.
 */
#include "engine/ray.h"

#include <cmath>

#include "engine/mesh.h"

// Needs a unit direction. A centre 5 ahead with radius 2 gives distances 3 and 7, and the nearer
// wins.
std::int32_t RaySphere(Ray& ray, const Vec3& centre, float radius) {
  const Vec3& u = ray.direction;
  const Vec3 l = centre - ray.start;
  const float b = Dot(l, u);
  const float disc = b * b - Dot(l, l) + radius * radius;
  if (disc < 0.0f) return 0;
  const float root = std::sqrt(disc);
  const float t1 = b + root, t0 = b - root;
  float t;
  if (t1 >= 0.0f) {
    t = root > 0.0f && t0 >= 0.0f ? t0 : t1;
  } else {
    if (t0 < 0.0f) return 0;
    t = t0;
  }
  ray.hit = ray.start + u * t;
  return 1;
}

std::int32_t RayFace(Ray& ray, const Face& face) {
  const Vec3& u = ray.direction;
  const Vec3& n = face.normal;
  const float den = Dot(u, n);
  // Only faces turned towards the ray pass.
  if (!(den < 0.0f) || face.count < 1) return 0;
  for (std::int32_t i = 0; i < face.count; ++i)
    if (face.vertices[i] == nullptr) return 0;
  const float t = (Dot(n, face.vertices[0]->position) - Dot(n, ray.start)) / den;
  if (t < 0.0f) return 0;
  const Vec3 p = ray.start + u * t;
  const Vec3 toP = p - ray.start;
  // The point must not lie outside any plane through the start and an edge.
  for (std::int32_t i = 0; i < face.count; ++i) {
    const Vec3& a = face.vertices[i]->position;
    const Vec3& b = face.vertices[(i + 1) % face.count]->position;
    Vec3 e;
    Cross(e, a - ray.start, b - ray.start);
    if (Dot(e, toP) > 0.0f) return 0;
  }
  ray.hit = p;
  return 1;
}

float RaySegmentLength(const Ray& ray) { return Length(ray.hit - ray.start); }
