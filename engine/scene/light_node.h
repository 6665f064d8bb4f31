// Lights of the scene graph. The renderer module reads LightNode records by
// address (RenderDevice::AddLight): kind, ranges, intensity, colour, and the
// world matrix (row 2 the direction, row 3 the position) of the node part.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/scene/scene_node.h"

// LightNode::kind values.
inline constexpr std::int32_t kLightDirectional = 0;
inline constexpr std::int32_t kLightPoint = 1;

class LightNode : public SceneNode {
 public:
  LightNode();  // a point light: range 100, intensity 1, white

  void SetInnerRange(float v) { innerRange = v; }
  // Stores the range (also as the node's radius) and recomputes
  // intensity / range.
  void SetRange(float r);
  // Stores the intensity and recomputes intensity / range.
  void SetIntensity(float i);

  // Adds the light's diffuse contribution at a surface point with the given
  // normal to colour (r, g, b): directional lights f = direction . normal,
  // point lights intensity x cos x (1 - distance / range); nothing where f < 0.
  void Illuminate(const Vec3& point, const Vec3& normal, Vec3& colour) const;

  std::int32_t kind = kLightPoint;
  float innerRange = 10.0f;  // kept; not used by the engine
  float range = 100.0f;
  float intensity = 1.0f;
  float intensityOverRange = 0.01f;
  std::int32_t spare = 0;
  float colour[3] = {1.0f, 1.0f, 1.0f};
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(LightNode, kind) == 344);
static_assert(offsetof(LightNode, innerRange) == 348);
static_assert(offsetof(LightNode, range) == 352);
static_assert(offsetof(LightNode, intensity) == 356);
static_assert(offsetof(LightNode, intensityOverRange) == 360);
static_assert(offsetof(LightNode, colour) == 368);
static_assert(sizeof(LightNode) == 384);
#pragma GCC diagnostic pop

// A light shining along its node's Z axis everywhere (never range-tested).
class DirectionalLight : public LightNode {
 public:
  DirectionalLight();
};

// A light at its node's position, fading to nothing at its range.
class PointLight : public LightNode {
 public:
  PointLight() = default;
};
