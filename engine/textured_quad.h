// A material drawn between two corner vertices as one screen quad
// (RenderDevice::DrawQuad): font glyphs and the game's 2D pictures.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/math/render_vertex.h"

class Material;
class Texture;

class TexturedQuad {
 public:
  // A quad with a material of its own (default settings) holding the texture;
  // the quad deletes that material.
  explicit TexturedQuad(Texture* texture);
  // A quad drawing the given material (not owned).
  explicit TexturedQuad(Material* material);
  ~TexturedQuad();
  TexturedQuad(const TexturedQuad&) = delete;
  TexturedQuad& operator=(const TexturedQuad&) = delete;

  Material* material = nullptr;
  // Corners in screen pixels: position x, y (z the depth) and uv0 are set by
  // the caller; both start at 0 with colour (1, 1, 1, 1).
  RenderVertex topLeft;
  RenderVertex bottomRight;
  float scale = 1.0f;
  std::int32_t flag = 0;

 private:
  bool ownsMaterial_ = false;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(TexturedQuad, material) == 0);
static_assert(offsetof(TexturedQuad, topLeft) == 8);
static_assert(offsetof(TexturedQuad, bottomRight) == 64);
static_assert(offsetof(TexturedQuad, scale) == 120);
static_assert(offsetof(TexturedQuad, flag) == 124);
#pragma GCC diagnostic pop
