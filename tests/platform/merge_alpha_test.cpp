/*
 * Checks that MergeAlpha turns an RGB picture into ARGB in place, taking alpha from a second
 * picture, and returns 0 for null or invalid input.
 */
#include <gtest/gtest.h>

#include "platform/image.h"
#include "platform/merge_alpha.h"

namespace {

TEST(MergeAlpha, PutsGreyIntoAlpha) {
  Image colour(4, 2, IMG_RGB888);
  colour.pixels[0] = 11;
  colour.pixels[1] = 22;
  colour.pixels[2] = 33;
  Image alpha(2, 1, IMG_GRAY8);
  alpha.pixels[0] = 10;
  alpha.pixels[1] = 200;
  ASSERT_EQ(MergeAlpha(&colour, &alpha), 1);
  EXPECT_EQ(colour.format, IMG_ARGB8888);
  EXPECT_EQ(alpha.width, 4);  // resized to the colour image first
  EXPECT_EQ(alpha.height, 2);
  EXPECT_EQ(colour.pixels[3], 10);
  // Pixel 7 is the last of the 4 x 2 picture, so its alpha is byte 4 * 7 + 3 = 31.
  EXPECT_EQ(colour.pixels[4 * 7 + 3], alpha.pixels[7]);
  EXPECT_EQ(colour.pixels[0], 11);  // colour bytes kept
  EXPECT_EQ(colour.pixels[2], 33);
  Image broken(-1, 1, IMG_GRAY8);
  EXPECT_EQ(MergeAlpha(&colour, &broken), 0);
  EXPECT_EQ(MergeAlpha(nullptr, &alpha), 0);
  EXPECT_EQ(MergeAlpha(&colour, nullptr), 0);
}

TEST(MergeAlpha, TakesAColourAlphaPictureAsItsGreyLevels) {
  Image colour(1, 1, IMG_RGB888);
  Image alpha(1, 1, IMG_RGB888);
  // Equal channels give grey 90 under any weights that sum to one.
  alpha.pixels[0] = alpha.pixels[1] = alpha.pixels[2] = 90;
  ASSERT_EQ(MergeAlpha(&colour, &alpha), 1);
  EXPECT_EQ(colour.pixels[3], 90);
}

}  // namespace
