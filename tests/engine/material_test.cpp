/*
 * Checks a material's defaults and the blending flag derived from its transparency mode and two
 * blend codes. The flag is one bit of flags, and the setters for those three values refresh it, so
 * it stays right whatever order they are called in.
 */
#include "engine/material.h"

#include <gtest/gtest.h>

namespace {

TEST(MaterialTest, DefaultsAreOpaqueSmoothGreyBlue) {
  Material m;
  EXPECT_EQ(m.shading, 2);
  EXPECT_EQ(m.transparency, 0);
  EXPECT_EQ(m.sourceBlend, 1);
  EXPECT_EQ(m.destBlend, 0);
  EXPECT_EQ(m.texture, nullptr);
  EXPECT_EQ(m.texture2, nullptr);
  EXPECT_EQ(m.stageCount, 1);
  EXPECT_FLOAT_EQ(m.colour[0], 0.5f);
  EXPECT_FLOAT_EQ(m.colour[1], 0.5f);
  EXPECT_FLOAT_EQ(m.colour[2], 0.6f);
  EXPECT_FLOAT_EQ(m.alpha, 1.0f);
  EXPECT_FLOAT_EQ(m.colour2[0] + m.colour2[1] + m.colour2[2], 0.0f);
  EXPECT_EQ(m.flags, 0u);
  // An unnamed material holds the four-letter text NULL, not a null pointer.
  EXPECT_STREQ(m.name.CStr(), "NULL");
}

struct BlendCase {
  int transparency, source, destination;
  bool needsBlending;
};

TEST(MaterialTest, BlendFlagFollowsModeAndCodes) {
  // The pair (1, 0) leaves the decision to the transparency mode, while (4, 0) gives false even
  // with transparency 1. Sources 3 and 7 cancel against destinations 2 and 6 in every pairing
  // listed, but (3, 3) and (2, 2) still blend.
  const BlendCase cases[] = {
      {0, 1, 0, false},  // opaque
      {0, 4, 5, true},   // alpha blend
      {0, 1, 1, true},   // additive
      {0, 4, 1, true},   // alpha-additive
      {0, 4, 0, false},  // source alpha over zero destination
      {0, 5, 0, false},
      {1, 4, 0, false},  // the zero-destination rule wins over transparency
      {1, 1, 0, true},   // transparency alone
      {2, 1, 0, true},
      {0, 3, 2, false},  // cancelling colour pairs
      {0, 7, 6, false},
      {0, 3, 6, false},
      {0, 7, 2, false},
      {0, 2, 2, true},
      {0, 3, 3, true},
      {0, 0, 0, true},
  };
  for (const BlendCase& c : cases) {
    Material m;
    m.SetTransparency(c.transparency);
    m.SetBlend(c.source, c.destination);
    EXPECT_EQ(m.NeedsBlending(), c.needsBlending)
        << "mode " << c.transparency << " blend (" << c.source << ", " << c.destination << ")";
  }
}

TEST(MaterialTest, EverySetterRecomputesTheFlagAndKeepsOtherBits) {
  Material m;
  m.flags |= kMaterialTwoSided;
  m.SetSourceBlend(4);
  EXPECT_FALSE(m.NeedsBlending());
  m.SetDestBlend(5);
  EXPECT_TRUE(m.NeedsBlending());
  m.SetBlend(1, 0);
  EXPECT_FALSE(m.NeedsBlending());
  m.SetTransparency(1);
  EXPECT_TRUE(m.NeedsBlending());
  m.SetTransparency(0);
  // Comparing the whole word shows both that the blending bit is gone and that the two-sided bit
  // set at the start survived five setter calls.
  EXPECT_EQ(m.flags, kMaterialTwoSided);
  m.SetShading(0);
  EXPECT_EQ(m.shading, 0);
}

}  // namespace
