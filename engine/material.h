// How a surface is drawn: shading, transparency, blend codes, colours and
// textures. The renderer module reads materials by address, so the layout is
// pinned below.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/string.h"

class Texture;

// Material::flags bits.
inline constexpr std::uint32_t kMaterialBlend = 1u;      // needs blending (UpdateBlendFlag)
inline constexpr std::uint32_t kMaterialTwoSided = 2u;   // never culled
inline constexpr std::uint32_t kMaterialSecondMap = 16u; // second texture from a model's second map

// Shading codes.
inline constexpr std::int32_t kShadingNone = 0;  // unlit
inline constexpr std::int32_t kShadingFlat = 1;
inline constexpr std::int32_t kShadingSmooth = 2;

class Material {
 public:
  // Smooth, opaque (1, 0), colour (0.5, 0.5, 0.6), alpha 1, no textures.
  Material();
  ~Material() = default;  // frees the name; textures are not owned
  Material(const Material&) = delete;
  Material& operator=(const Material&) = delete;

  void SetShading(std::int32_t code) { shading = code; }
  // Each of these stores its value(s) and updates the blend flag.
  void SetTransparency(std::int32_t mode);
  void SetSourceBlend(std::int32_t code);
  void SetDestBlend(std::int32_t code);
  void SetBlend(std::int32_t source, std::int32_t destination);

  // Flag bit 0 = whether the transparency mode and blend codes need blending.
  void UpdateBlendFlag();

  bool NeedsBlending() const { return (flags & kMaterialBlend) != 0; }

  std::int32_t shading = kShadingSmooth;
  std::int32_t transparency = 0;  // 0 texture alpha, 1 x material alpha, 2 vertex alpha
  std::int32_t sourceBlend = 1;   // blend codes: see engine/render_device.h
  std::int32_t destBlend = 0;
  String name;
  Texture* texture = nullptr;
  Texture* texture2 = nullptr;
  std::int32_t stageCount = 1;  // 2: the second texture modulates the first
  float colour[3] = {0.5f, 0.5f, 0.6f};
  float alpha = 1.0f;
  float colour2[3] = {0.0f, 0.0f, 0.0f};
  std::uint32_t flags = 0;
};

static_assert(sizeof(String) == sizeof(void*));
static_assert(offsetof(Material, shading) == 0);
static_assert(offsetof(Material, transparency) == 4);
static_assert(offsetof(Material, sourceBlend) == 8);
static_assert(offsetof(Material, destBlend) == 12);
static_assert(offsetof(Material, name) == 16);
static_assert(offsetof(Material, texture) == 24);
static_assert(offsetof(Material, texture2) == 32);
static_assert(offsetof(Material, stageCount) == 40);
static_assert(offsetof(Material, colour) == 44);
static_assert(offsetof(Material, alpha) == 56);
static_assert(offsetof(Material, colour2) == 60);
static_assert(offsetof(Material, flags) == 72);
static_assert(sizeof(Material) == 80);
