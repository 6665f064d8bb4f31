/*
 * Owns one unlit, two-sided material for its whole life and turns a centre, a size and two axis
 * factors into a single textured quad.
 */
#include "engine/billboard.h"

#include "engine/material.h"
#include "engine/math/render_vertex.h"
#include "engine/render_device.h"

Billboard::Billboard(Texture* texture) : material(new Material) {
  material->texture = texture;
  material->SetShading(kShadingNone);
  material->flags |= kMaterialTwoSided;
}

Billboard::~Billboard() { delete material; }

std::int32_t Billboard::Draw(RenderDevice* device, const Vec3& p, float size) const {
  if (device == nullptr) return 0;
  const float k = size * scale;
  const float ka = k * a, kb = k * b, kc = k * c, kd = k * d;
  float z = p.z;
  // Depths at or below 0 pass unchanged; 0.3 with an offset of 0.5 stops at 0.
  if (z > 0.0f) {
    z -= depthOffset;
    if (z < 0.0f) z = 0.0f;
  }
  struct Corner {
    float x, y, u, v;
  };
  // With the default axes and k = 2, the first corner is (x + 2, y - 2).
  const Corner corners[4] = {
      {p.x - kc + ka, p.y - kd + kb, 0, 0},
      {p.x - kc - ka, p.y - kd - kb, 1, 0},
      {p.x + kc - ka, p.y + kd - kb, 1, 1},
      {p.x + kc + ka, p.y + kd + kb, 0, 1},
  };
  RenderVertex v{};
  v.r = v.g = v.b = v.a = 1.0f;
  device->Begin(kPrimQuad);
  for (const Corner& corner : corners) {
    v.position = Vec3(corner.x, corner.y, z);
    v.uv0 = Vec2(corner.u, corner.v);
    device->Vertex(&v);
  }
  device->Vertex(nullptr);
  return 1;
}
