#pragma once

#include <cstddef>

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

// The vertex handed to the device: position, normal, colour and two pairs of
// texture coordinates. Construction leaves every field unset.
struct RenderVertex {
  Vec3 position;
  Vec3 normal;       // for lit geometry; 2D users leave it unset
  float r, g, b, a;  // 0.0 to 1.0
  Vec2 uv0;
  Vec2 uv1;
};

static_assert(sizeof(RenderVertex) == 56);
static_assert(offsetof(RenderVertex, position) == 0);
static_assert(offsetof(RenderVertex, normal) == 12);
static_assert(offsetof(RenderVertex, r) == 24);
static_assert(offsetof(RenderVertex, g) == 28);
static_assert(offsetof(RenderVertex, b) == 32);
static_assert(offsetof(RenderVertex, a) == 36);
static_assert(offsetof(RenderVertex, uv0) == 40);
static_assert(offsetof(RenderVertex, uv1) == 48);
