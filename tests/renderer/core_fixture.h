// A headless 640 x 480 device core for pixel tests, with helpers to read the
// presented frame back and to build vertices.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "renderer/gl/render_core.h"

namespace glr::test {

// Colour 0..1 as the 8-bit value the frame holds.
inline int Byte(float v) { return static_cast<int>(v * 255.0f + 0.5f); }

// A vertex laid out like the engine's render vertex: position, normal,
// colour, uv0, uv1.
struct TestVertex {
  float d[14] = {};
  TestVertex(float x, float y, float z, float r = 1, float g = 1, float b = 1, float a = 1,
             float u = 0, float v = 0, float u1 = 0, float v1 = 0) {
    d[0] = x;
    d[1] = y;
    d[2] = z;
    d[5] = -1;  // normal towards the eye of a camera at the origin
    d[6] = r;
    d[7] = g;
    d[8] = b;
    d[9] = a;
    d[10] = u;
    d[11] = v;
    d[12] = u1;
    d[13] = v1;
  }
  VertexRef Ref(int index = -1) const { return {d, d + 10, d + 12, index}; }
};

struct Pixel {
  int b, g, r;
};

class CoreTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(core.Open(640, 480, "pixel test")) << "no OpenGL context";
    core.FramePhase(0);
    core.SetClearColour(0, 0, 0);
    core.Clear(15);
  }

  // Ends the frame and reads it back.
  void Present() {
    core.FramePhase(2);
    int w = 0, h = 0;
    ASSERT_TRUE(core.GrabFrame(frame, w, h));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
  }
  Pixel At(int x, int y) const {
    const std::uint8_t* p = frame.data() + (static_cast<std::size_t>(y) * 640 + x) * 3;
    return {p[0], p[1], p[2]};
  }
  void ExpectRgb(int x, int y, float r, float g, float b, int tolerance = 3) const {
    const Pixel p = At(x, y);
    EXPECT_NEAR(p.r, Byte(r), tolerance) << "red at " << x << "," << y;
    EXPECT_NEAR(p.g, Byte(g), tolerance) << "green at " << x << "," << y;
    EXPECT_NEAR(p.b, Byte(b), tolerance) << "blue at " << x << "," << y;
  }

  // A material of the given colour (unlit when shading is 0).
  static MaterialInfo Plain(float r, float g, float b, int shading = 2) {
    MaterialInfo m;
    m.shading = shading;
    m.colour[0] = r;
    m.colour[1] = g;
    m.colour[2] = b;
    return m;
  }
  static MaterialInfo Blended(int src, int dst, int transparency, float alpha) {
    MaterialInfo m;
    m.blendSrc = src;
    m.blendDst = dst;
    m.transparency = transparency;
    m.alpha = alpha;
    m.flags = 1;
    return m;
  }

  // A screen rectangle in the current (2D) mode with one vertex colour.
  void ScreenRect(float x0, float y0, float x1, float y1, float r, float g, float b, float a = 1) {
    const TestVertex v[4] = {{x0, y0, 0, r, g, b, a, 0, 0},
                             {x1, y0, 0, r, g, b, a, 1, 0},
                             {x1, y1, 0, r, g, b, a, 1, 1},
                             {x0, y1, 0, r, g, b, a, 0, 1}};
    const VertexRef refs[4] = {v[0].Ref(), v[1].Ref(), v[2].Ref(), v[3].Ref()};
    core.DrawPolygon(refs, 4);
  }

  // A camera at the origin looking along +Z with a 90-degree view.
  void LookForward(float nearZ = 1.0f, float farZ = 100.0f) {
    core.View().SetCameraWorld(Identity());
    core.View().SetWorld(Identity());
    core.View().SetPerspective(1.0f, nearZ, farZ);
  }

  // A square mesh face of half-size h at depth z facing the camera (normal -Z).
  void MeshSquare(const Surface& s, float h, float z, float r = 0, float g = 0, float b = 0,
                  P3 normal = {0, 0, -1}) {
    const TestVertex v[4] = {{-h, h, z, r, g, b, 1, 0, 0},
                             {h, h, z, r, g, b, 1, 1, 0},
                             {h, -h, z, r, g, b, 1, 1, 1},
                             {-h, -h, z, r, g, b, 1, 0, 1}};
    const VertexRef refs[4] = {v[0].Ref(), v[1].Ref(), v[2].Ref(), v[3].Ref()};
    core.BeginMesh(0);
    core.MeshFace(s, refs, 4, normal);
    core.EndMesh();
  }

  RenderCore core;
  std::vector<std::uint8_t> frame;
};

}  // namespace glr::test
