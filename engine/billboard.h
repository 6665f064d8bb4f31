// A textured square drawn around a point with immediate-mode vertices.
#pragma once
#include <cstdint>

#include "engine/math/vec3.h"

class Material;
class RenderDevice;
class Texture;

class Billboard {
 public:
  // Its own material: the texture (not owned), unlit, two-sided.
  explicit Billboard(Texture* texture);
  ~Billboard();
  Billboard(const Billboard&) = delete;
  Billboard& operator=(const Billboard&) = delete;

  // Sends one quad (Begin(kPrimQuad), four vertices, Vertex(null)) of half
  // side size x scale around position, spanned by the axis factors. The
  // material is not set here: the caller sets it. 0 without a device.
  std::int32_t Draw(RenderDevice* device, const Vec3& position, float size) const;

  Material* material;
  std::uint32_t unused[3] = {0, 0, 0};
  float scale = 1.0f;
  // Screen axes of the quad: u = (a, b), v = (c, d) per unit of size.
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
  // Pulled towards the eye from positive depths (never below 0).
  float depthOffset = 0.0f;
};
