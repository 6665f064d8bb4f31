/*
 * Builds the generated body models and checks each one's mesh and animation together: one object,
 * distinct vertices, a fixed height centred on zero, and frames that match the mesh vertex for
 * vertex.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tools/mkdata/bodies.h"

TEST(DataKitBodies, FourBodiesOfOneHeightWithUniqueVerticesAnd270Frames) {
  std::vector<mkdata::BodyModel> bodies = mkdata::MakeBodies();
  ASSERT_EQ(bodies.size(), 4u);
  for (const auto& b : bodies) {
    SCOPED_TRACE(b.directory);
    ASSERT_EQ(b.scene.objects.size(), 1u);
    const auto& v = b.scene.objects[0].vertices;
    ASSERT_LT(v.size(), 1000u);
    EXPECT_EQ(b.scene.objects[0].mapping.size(), v.size());
    float lo = 1e9f, hi = -1e9f;
    for (std::size_t i = 0; i < v.size(); ++i) {
      lo = std::min(lo, v[i][2]);
      hi = std::max(hi, v[i][2]);
      for (std::size_t j = i + 1; j < v.size(); ++j) {
        // Sum of the axis differences, not the straight-line distance: offsets of 0.0004 on each
        // axis give 0.0012 and pass.
        float d = std::fabs(v[i][0] - v[j][0]) + std::fabs(v[i][1] - v[j][1]) + std::fabs(v[i][2] - v[j][2]);
        ASSERT_GT(d, 0.001f) << "vertices " << i << " and " << j << " share a position";
      }
    }
    EXPECT_NEAR(hi - lo, 45.0f, 1.5f);
    EXPECT_NEAR((hi + lo) / 2, 0.0f, 1.0f);
    // Fatal on a mismatch, since frame 32 is indexed below.
    ASSERT_EQ(b.frames.size(), std::size_t(mkdata::kBodyFrames));
    for (const auto& f : b.frames) ASSERT_EQ(f.size(), v.size());
    // Frame 32 (standing) holds the rest pose in engine coordinates.
    writers::Point3 e = mkdata::ToEngine(v[5]);
    EXPECT_NEAR(b.frames[32][5].x, e.x, 1e-3f);
    EXPECT_NEAR(b.frames[32][5].y, e.y, 1e-3f);
  }
}
