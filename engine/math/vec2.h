#pragma once

// Two floats: texture coordinates (u, v) or a 2D point.
struct Vec2 {
  float u, v;

  // Leaves the components unset, like the engine's other value types.
  Vec2() = default;
  constexpr Vec2(float u_, float v_) : u(u_), v(v_) {}

  Vec2 operator+(const Vec2& b) const { return Vec2(u + b.u, v + b.v); }
  Vec2 operator*(float s) const { return Vec2(u * s, v * s); }
};

static_assert(sizeof(Vec2) == 8, "Vec2 is handed to the renderer by address");
