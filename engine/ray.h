// Ray tests against single objects: spheres and mesh faces.
#pragma once
#include <cstdint>

#include "engine/math/vec3.h"

class Face;

// A ray: the hit point (written by the tests), its start and its direction
// (a unit vector for the single-object tests; the segment end - start for
// RayHit::CastScene).
struct Ray {
  Vec3 hit;
  Vec3 start;
  Vec3 direction;
};

static_assert(sizeof(Ray) == 36);

// 1 and the nearest hit point in front of the start (the far one when the
// start is inside); 0 when the sphere is missed or lies behind the start.
std::int32_t RaySphere(Ray& ray, const Vec3& centre, float radius);

// 1 and the hit point when the ray meets the face's front side (its normal
// against the ray) inside its edges; faces turned away, parallel faces and
// faces behind the start are missed (0).
std::int32_t RayFace(Ray& ray, const Face& face);

// Distance from the ray's start to its hit point.
float RaySegmentLength(const Ray& ray);
