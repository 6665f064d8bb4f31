/*
 * Builds small glyph strips in memory, lets Font cut them into an atlas, and checks measuring,
 * drawing and failure handling. Drawing goes to a RecordingDevice, so positions can be read from
 * the recorded calls. Most tests share a two-glyph font whose widths, 10 and 12, make the expected
 * coordinates easy to work out by hand.
 */
#include "engine/font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render_device.h"
#include "engine/texture.h"
#include "engine/textured_quad.h"
#include "platform/image.h"
#include "tests/support/recording_device.h"

namespace {

// A format-32 strip of glyphs: each width is a run of opaque columns (alpha
// 255, colour bytes = glyph number + 1) with one transparent column before,
// between and after them.
Image* Strip(const std::vector<int>& widths, int height) {
  // One leading gap, then each glyph plus its following gap: widths 10 and 12 need 1 + 11 + 13 =
  // 25 columns.
  int total = 1;
  for (int w : widths) total += w + 1;
  auto* image = new Image(total, height, IMG_ARGB8888);
  int x = 1;
  for (std::size_t g = 0; g < widths.size(); ++g) {
    for (int c = 0; c < widths[g]; ++c, ++x)
      for (int y = 0; y < height; ++y) {
        std::uint8_t* p = image->pixels + y * image->pitch + 4 * x;
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(g + 1);
        p[3] = 255;
      }
    // The inner loop leaves x just past the glyph; this step skips the gap column, which is not
    // written and so has to be transparent from the start.
    ++x;
  }
  return image;
}

// A ready font with glyphs A (width 10) and B (width 12), height 16.
struct TwoGlyphFont {
  std::unique_ptr<Font> font;
  TwoGlyphFont(int space = 5, int spacing = 1) {
    // With null file names the font starts out empty, and Init fills it from the strip. The strip
    // is freed when this constructor returns, so later printing has to work from the atlas alone.
    font.reset(Font::FontWithAlpha(nullptr, nullptr, nullptr, 0, 0));
    std::unique_ptr<Image> strip(Strip({10, 12}, 16));
    font->Init(strip.get(), "AB", space, spacing);
  }
};

TEST(Font, InitCutsTheStripIntoAnAtlas) {
  TwoGlyphFont f;
  Font& font = *f.font;
  ASSERT_EQ(font.NotReady(), 0);
  EXPECT_EQ(font.glyphs[static_cast<unsigned char>('A')].width, 10);
  EXPECT_EQ(font.glyphs[static_cast<unsigned char>('B')].width, 12);
  EXPECT_EQ(font.glyphs[static_cast<unsigned char>('C')].width, 0);
  EXPECT_EQ(font.lineHeight, 16);
  ASSERT_NE(font.atlas, nullptr);
  EXPECT_EQ(font.atlas->format, IMG_ARGB4444);
  EXPECT_EQ(font.atlas->width, 32);  // area 352 -> side 19 -> 32
  EXPECT_EQ(font.material.texture, font.atlas);
  EXPECT_EQ(font.material.sourceBlend, kBlendSrcAlpha);
  EXPECT_EQ(font.material.destBlend, kBlendInvSrcAlpha);
  EXPECT_FLOAT_EQ(font.TextWidth("AB"), 24);       // (10 + 1) + (12 + 1)
  EXPECT_FLOAT_EQ(font.TextWidth("A B\xFF"), 29);  // space 5, byte 255 nothing
  EXPECT_FLOAT_EQ(font.TextWidth("C"), 1);         // no glyph: the spacing only
}

TEST(Font, UnusableStripsLeaveTheFontNotReady) {
  struct Case {
    std::vector<int> widths;
    const char* list;
    const char* out;
  };
  const Case cases[] = {
      {{10, 12}, "ABC", "Font: Font unsuitable!\n"},  // list longer than the runs
      {{600}, "A", ""},                               // atlas side too big
  };
  for (const Case& c : cases) {
    std::unique_ptr<Font> font(Font::FontWithAlpha(nullptr, nullptr, nullptr, 0, 0));
    // 600 x 400 is an area of 240000, too much for the largest atlas side. This failure prints
    // nothing, unlike the list mismatch.
    std::unique_ptr<Image> strip(Strip(c.widths, c.widths[0] == 600 ? 400 : 16));
    testing::internal::CaptureStdout();
    font->Init(strip.get(), c.list, 5, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(font->NotReady(), 1);
    RecordingDevice device;
    // A font that is not ready returns 0 before it sends anything to the device.
    EXPECT_EQ(font->Print(&device, 0, 0, "A"), 0);
    EXPECT_TRUE(device.calls.empty());
  }
  // Glyphs that touch never give the right number of runs.
  std::unique_ptr<Font> font(Font::FontWithAlpha(nullptr, nullptr, nullptr, 0, 0));
  // One run of 22 columns has the combined width of A and B but no gap, so it counts as one glyph
  // for a list of two.
  std::unique_ptr<Image> touching(Strip({22}, 16));
  testing::internal::CaptureStdout();
  font->Init(touching.get(), "AB", 5, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Font: Font unsuitable!\n");

  Font missing("/nonexistent/font.tga", "AB", 5, 1);
  EXPECT_EQ(missing.NotReady(), 1);
  testing::internal::CaptureStdout();
  // A font object comes back even when both files fail to load, so callers have to ask NotReady
  // instead of testing for null.
  std::unique_ptr<Font> bad(
      Font::FontWithAlpha("/nonexistent/a.tga", "/nonexistent/b.tga", "AB", 5, 1));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Font: Bad stuff.\n");
  EXPECT_EQ(bad->NotReady(), 1);
}

TEST(Font, PrintDrawsOneQuadPerGlyph) {
  TwoGlyphFont f;
  Font& font = *f.font;
  RecordingDevice device;
  // The literal is split after \xFF because a hex escape takes every hex digit that follows, and C
  // is one. Byte 255 and the glyphless C draw nothing, which leaves three quads.
  ASSERT_EQ(font.Print(&device, 100, 50,
                       "A\nB A\xFF"
                       "C"),
            1);
  // The material is set before the first quad is drawn.
  EXPECT_EQ(device.calls.front().op, "SetMaterial");
  // Each DrawQuad records the corners x0, y0, x1, y1.
  std::vector<std::vector<double>> quads;
  for (const DeviceCall& call : device.calls)
    if (call.op == "DrawQuad") quads.push_back(call.args);
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0], (std::vector<double>{100, 50, 110, 66}));
  EXPECT_EQ(quads[1], (std::vector<double>{100, 66, 112, 82}));  // newline: back to the start x
  EXPECT_EQ(quads[2], (std::vector<double>{118, 66, 128, 82}));  // B, spacing 1, blank 5
  EXPECT_FLOAT_EQ(font.quad->topLeft.position.z, 2);
  EXPECT_EQ(font.Print(nullptr, 0, 0, "A"), 0);
  EXPECT_EQ(font.Print(&device, 0, 0, nullptr), 0);
}

TEST(Font, ScaleGrowsGlyphsButNotTheLineStep) {
  TwoGlyphFont f;
  Font& font = *f.font;
  font.scale = 2;
  RecordingDevice device;
  font.Print(&device, 0, 0, "A\nB");
  std::vector<std::vector<double>> quads;
  for (const DeviceCall& call : device.calls)
    if (call.op == "DrawQuad") quads.push_back(call.args);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0], (std::vector<double>{0, 0, 20, 32}));
  // The second line starts at y 16 although the first glyph reaches down to 32, so scaled lines
  // overlap.
  EXPECT_EQ(quads[1], (std::vector<double>{0, 16, 24, 48}));  // one unscaled line lower
  // The spacing is scaled along with the glyphs: (11 + 13) x 2 = 48.
  EXPECT_FLOAT_EQ(font.TextWidth("AB"), 48);
}

TEST(Font, PrintfFormatsWithinItsBuffer) {
  TwoGlyphFont f;
  RecordingDevice device;
  const std::string longText(1000, 'A');
  EXPECT_EQ(Font::Printf(f.font.get(), &device, 0, 0, "%s", longText.c_str()), 1);
  // The formatted text is cut to 255 characters, and each A that survives gives one quad.
  EXPECT_EQ(device.Count("DrawQuad"), 255);
  device.ClearCalls();
  Font::Printf(f.font.get(), &device, 0, 0, "%d", 0);  // no glyph for '0'
  EXPECT_EQ(device.Count("DrawQuad"), 0);
}

TEST(Font, GlowGlyphFramesOnePolygon) {
  TwoGlyphFont f;
  Font& font = *f.font;
  RecordingDevice device;
  // More than one character, or a last argument of 0, is refused with 0. A blank counts as success
  // with nothing to draw, so a return of 1 does not prove that a polygon was sent.
  EXPECT_EQ(font.GlowGlyph(&device, 10, 20, "AB", 1), 0);
  EXPECT_EQ(font.GlowGlyph(&device, 10, 20, "A", 0), 0);
  EXPECT_EQ(font.GlowGlyph(&device, 10, 20, " ", 1), 1);
  EXPECT_TRUE(device.calls.empty());
  ASSERT_EQ(font.GlowGlyph(&device, 10, 20, "A", 0.5f), 1);
  // Texts leaves out the calls named in its argument, so what remains shows that render state 2 is
  // set to 0 and ends at 1 again.
  EXPECT_EQ(device.Texts({"SetMaterial", "DrawPolygon"}),
            (std::vector<std::string>{"SetRenderState(2, 0)", "SetRenderState(2, 1)"}));
  const DeviceCall* polygon = device.Last("DrawPolygon");
  ASSERT_NE(polygon, nullptr);
  ASSERT_EQ(polygon->vertices.size(), 4u);
  // The polygon lies 2 units inside the glyph's cell: x runs from 10 + 2 to 20 - 2, and the bottom
  // is 36 - 2 = 34.
  EXPECT_FLOAT_EQ(polygon->vertices[0].position.x, 12);
  EXPECT_FLOAT_EQ(polygon->vertices[2].position.x, 18);
  EXPECT_FLOAT_EQ(polygon->vertices[2].position.y, 34);
  EXPECT_FLOAT_EQ(polygon->vertices[0].position.z, 1);
  EXPECT_FLOAT_EQ(polygon->vertices[0].r, 0.35f);
  EXPECT_FLOAT_EQ(polygon->vertices[0].a, 0.5f);
  const DeviceCall* material = device.Last("SetMaterial");
  ASSERT_NE(material, nullptr);
  // Source code 4 with destination code 1 adds the glow to the picture, weighted by alpha.
  EXPECT_EQ(material->material.sourceBlend, 4);
  EXPECT_EQ(material->material.destBlend, 1);
  EXPECT_FLOAT_EQ(material->material.alpha, 0.5f);
  EXPECT_NE(material->material.flags & kMaterialTwoSided, 0u);
}

TEST(Font, PrintToImageCopiesGlyphTexels) {
  TwoGlyphFont f;
  Font& font = *f.font;
  Image target(64, 32, IMG_ARGB4444);
  ASSERT_EQ(font.PrintToImage(&target, 2, 4, "AB"), 1);
  // Joins the two bytes of a 16-bit texel, low byte first.
  auto texel = [&](int x, int y) {
    return static_cast<int>(target.pixels[y * target.pitch + 2 * x] |
                            target.pixels[y * target.pitch + 2 * x + 1] << 8);
  };
  EXPECT_EQ(texel(0, 0), 0);
  // A covers x 2 to 11 and y 4 to 19. Its colour bytes are only 1, too small to survive in four
  // bits, so the non-zero value comes from the alpha.
  EXPECT_NE(texel(5, 10), 0);  // inside A
  EXPECT_EQ(font.PrintToImage(nullptr, 0, 0, "A"), 0);
}

}  // namespace
