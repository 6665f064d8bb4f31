/*
 * Draws billboards into a RecordingDevice and reads back the calls they made. The first test pins
 * the call sequence and the corner order. The second sets the axes, the scale and the depth offset
 * by hand and follows them into the first corner.
 */
#include "engine/billboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/material.h"
#include "tests/support/recording_device.h"

namespace {

// Flattens each recorded vertex to x, y, z, u, v, alpha. The closing null vertex has an empty
// vertex list, so it is skipped here.
std::vector<std::vector<float>> Corners(const RecordingDevice& device) {
  std::vector<std::vector<float>> out;
  for (const DeviceCall& call : device.calls)
    if (call.op == "Vertex" && !call.vertices.empty()) {
      const RenderVertex& v = call.vertices[0];
      out.push_back({v.position.x, v.position.y, v.position.z, v.uv0.u, v.uv0.v, v.a});
    }
  return out;
}

TEST(Billboard, SendsOneQuadAroundThePoint) {
  Billboard board(nullptr);
  EXPECT_EQ(board.material->shading, kShadingNone);
  EXPECT_NE(board.material->flags & kMaterialTwoSided, 0u);
  RecordingDevice device;
  ASSERT_EQ(board.Draw(&device, Vec3(100, 50, 0), 8), 1);
  EXPECT_EQ(device.Ops(),
            (std::vector<std::string>{"Begin", "Vertex", "Vertex", "Vertex", "Vertex", "Vertex"}));
  EXPECT_EQ(device.calls[0].Text(), "Begin(7)");
  // The fifth Vertex call carries a null pointer after the four corners.
  EXPECT_EQ(device.calls.back().Text(), "Vertex(null)");
  EXPECT_EQ(Corners(device), (std::vector<std::vector<float>>{{108, 42, 0, 0, 0, 1},
                                                              {92, 42, 0, 1, 0, 1},
                                                              {92, 58, 0, 1, 1, 1},
                                                              {108, 58, 0, 0, 1, 1}}));
  EXPECT_EQ(board.Draw(nullptr, Vec3(0, 0, 0), 1), 0);
}

TEST(Billboard, AxesScaleAndDepthOffset) {
  Billboard board(nullptr);
  board.scale = 0.5f;
  board.a = 0;  // turned a quarter: u along y, v along -x
  board.b = 1;
  board.c = -1;
  board.d = 0;
  board.depthOffset = 3;
  struct Case {
    float z, sent;
  };
  // The offset of 3 pulls positive depths towards zero but not past it: 5 gives 2, and 2 stops at
  // 0 instead of reaching -1. The negative depth -4 is sent unchanged.
  for (const Case& c : {Case{5, 2}, Case{2, 0}, Case{-4, -4}}) {
    RecordingDevice device;
    board.Draw(&device, Vec3(0, 0, c.z), 4);
    const auto corners = Corners(device);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_FLOAT_EQ(corners[0][0], 2);  // p.x - C + A with k = 2, C = -2, A = 0
    EXPECT_FLOAT_EQ(corners[0][1], 2);  // p.y - D + B, B = 2
    EXPECT_FLOAT_EQ(corners[0][2], c.sent) << c.z;
  }
}

}  // namespace
