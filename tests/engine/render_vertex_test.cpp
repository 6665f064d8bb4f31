#include "engine/math/render_vertex.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// The device copies vertices as raw memory; construction must not cost.
static_assert(std::is_trivially_default_constructible_v<RenderVertex>);
static_assert(std::is_trivially_copyable_v<RenderVertex>);
static_assert(std::is_standard_layout_v<RenderVertex>);

TEST(Vec2, Arithmetic) {
  const Vec2 a = Vec2(1, 2) + Vec2(3, 4);
  EXPECT_FLOAT_EQ(a.u, 4);
  EXPECT_FLOAT_EQ(a.v, 6);
  const Vec2 b = a * 0.5f;
  EXPECT_FLOAT_EQ(b.u, 2);
  EXPECT_FLOAT_EQ(b.v, 3);
}

}  // namespace
