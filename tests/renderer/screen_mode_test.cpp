// 2D screen mode: pixels, submission order, blend codes, transparency,
// texture formats and the frame grab.
#include <cstring>
#include <string>

#include "tests/renderer/core_fixture.h"

namespace glr::test {
namespace {

TEST_F(CoreTest, ScreenQuadsLandInPixelsAndKeepSubmissionOrder) {
  core.SetRenderState(2, 0);
  core.SetMaterial(Plain(1, 1, 1));
  ScreenRect(100, 50, 300, 250, 1, 0, 0);
  ScreenRect(200, 150, 400, 350, 0, 1, 0);  // later quad covers the overlap
  core.SetRenderState(2, 1);
  Present();
  // (150, 100) lies in the red quad alone, (250, 200) in both and (350, 300) in the green alone.
  // Green at the middle point shows that the quad submitted second wins.
  ExpectRgb(150, 100, 1, 0, 0);
  ExpectRgb(250, 200, 0, 1, 0);
  ExpectRgb(350, 300, 0, 1, 0);
  ExpectRgb(50, 50, 0, 0, 0);
  ExpectRgb(101, 51, 1, 0, 0);  // y grows down from the top row
  // Together with (101, 51) this brackets the red quad's left edge at x = 100: one pixel inside is
  // red, one pixel outside is still background.
  ExpectRgb(99, 51, 0, 0, 0);
}

TEST_F(CoreTest, ImmediatePrimitivesCopyEachVertex) {
  core.SetRenderState(2, 0);
  core.SetMaterial(Plain(1, 1, 1));
  // One vertex record reused for every corner, as callers do.
  const float corners[4][2] = {{10, 10}, {110, 10}, {110, 60}, {10, 60}};
  auto feed = [&](int primitive, int n, const float(*xy)[2], float r, float g, float b) {
    core.Begin(primitive);
    for (int i = 0; i < n; ++i) {
      // The record lives for one pass of the loop, so the core must have copied its values by the
      // time Vertex returns. A core that kept the reference would draw from dead storage.
      TestVertex v(xy[i][0], xy[i][1], 0, r, g, b);
      const VertexRef ref = v.Ref();
      core.Vertex(&ref);
    }
    // A null vertex ends the primitive that Begin opened.
    core.Vertex(nullptr);
  };
  feed(7, 4, corners, 0, 1, 0);  // a quad
  // The half puts the line through the centre of pixel row 200, so rounding cannot move it to a
  // neighbouring row. The strip below does the same for column 300.
  const float line[2][2] = {{0, 200.5f}, {640, 200.5f}};
  feed(2, 2, line, 1, 0, 0);  // a line pair
  const float strip[3][2] = {{300.5f, 300}, {300.5f, 400}, {300.5f, 300}};
  feed(3, 3, strip, 0, 0, 1);    // a strip, closed by the caller
  // This uses the green quad's corners in white. If code 9 drew anything there, the green expected
  // at (60, 30) would be lost.
  feed(9, 4, corners, 1, 1, 1);  // no such primitive: nothing
  core.SetRenderState(2, 1);
  Present();
  ExpectRgb(60, 30, 0, 1, 0);
  ExpectRgb(320, 200, 1, 0, 0);
  ExpectRgb(300, 350, 0, 0, 1);
}

// The codes go to the material unchanged. The colours are worked out for a source of (0.8, 0.6,
// 0.4) with alpha 0.25, so changing the quad or the background in the test means recomputing every
// row.
struct BlendCase {
  int src, dst;
  float r, g, b;  // expected over the background (0.2, 0.4, 0.6) with alpha 1
};

class BlendCodeTest : public CoreTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendCodeTest, CombinesSourceAndDestination) {
  const BlendCase c = GetParam();
  core.SetClearColour(0.2f, 0.4f, 0.6f);
  core.Clear(15);
  core.SetRenderState(2, 0);
  // Transparency mode 1 brings the material's alpha into the result, which is how 0.25 becomes the
  // source alpha.
  core.SetMaterial(Blended(c.src, c.dst, 1, 0.25f));  // source alpha 0.25
  ScreenRect(0, 0, 640, 480, 0.8f, 0.6f, 0.4f);
  Present();
  ExpectRgb(320, 240, c.r, c.g, c.b);
}

// Red for codes 4 and 5 is 0.8 x 0.25 + 0.2 x 0.75 = 0.35. For 0 and 2 it is 0.2 x 0.8 = 0.16.
// With a background alpha of 1, code 6 keeps the whole source and code 7 removes it.
INSTANTIATE_TEST_SUITE_P(
    Codes, BlendCodeTest,
    ::testing::Values(BlendCase{1, 0, 0.8f, 0.6f, 0.4f},     // opaque
                      BlendCase{1, 1, 1.0f, 1.0f, 1.0f},     // additive, saturated
                      BlendCase{4, 5, 0.35f, 0.45f, 0.55f},  // alpha blend
                      BlendCase{4, 1, 0.4f, 0.55f, 0.7f},    // alpha-additive
                      BlendCase{0, 2, 0.16f, 0.24f, 0.24f},  // destination x source colour
                      BlendCase{0, 3, 0.04f, 0.16f, 0.36f},  // destination x (1 - source)
                      BlendCase{2, 0, 0.64f, 0.36f, 0.16f},  // source x source
                      BlendCase{6, 0, 0.8f, 0.6f, 0.4f},     // destination alpha is 1
                      BlendCase{7, 1, 0.2f, 0.4f, 0.6f}),    // inverse destination alpha
    [](const ::testing::TestParamInfo<BlendCase>& i) {
      // Test names must be unique within a suite, so a pair of codes can appear only once in the
      // list.
      return "Src" + std::to_string(i.param.src) + "Dst" + std::to_string(i.param.dst);
    });

// A 1 x 1 texture of one texel in any format.
struct OneTexel {
  std::uint8_t bytes[4] = {};
  // 256 entries of three bytes each.
  std::uint8_t palette[768] = {};
  // The result points into this object and copies no pixels, so the OneTexel must outlive every
  // use of it.
  TextureSource Source(int format, std::uint32_t flags = 0) const {
    TextureSource s;
    // The address is the texture's identity: each call on the same object names the same texture,
    // even after its bytes have changed.
    s.key = this;
    s.width = s.height = 1;
    s.format = format;
    s.flags = flags;
    s.pixels = bytes;
    // Counted in texels, not bytes, so it stays 1 for every format.
    s.pixelCount = 1;
    s.palette = palette;
    return s;
  }
};

MaterialInfo Textured(const TextureSource& t, int transparency = 0, float alpha = 1) {
  MaterialInfo m = CoreTest::Blended(4, 5, transparency, alpha);
  m.texture = t;
  return m;
}

struct FormatCase {
  int format;
  std::uint8_t bytes[4];
  float r, g, b;
};

class TextureFormatTest : public CoreTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(TextureFormatTest, TexelReachesTheScreen) {
  const FormatCase c = GetParam();
  OneTexel t;
  // All four bytes are copied whatever the format. The initialiser leaves those a case does not
  // give at zero.
  std::memcpy(t.bytes, c.bytes, 4);
  t.palette[3 * 7 + 0] = 255;  // palette entry 7: (255, 128, 0)
  t.palette[3 * 7 + 1] = 128;
  ASSERT_TRUE(core.CreateTexture(t.Source(c.format)));
  core.SetRenderState(2, 0);
  core.SetMaterial(Textured(t.Source(c.format)));
  ScreenRect(0, 0, 640, 480, 1, 1, 1);
  Present();
  ExpectRgb(320, 240, c.r, c.g, c.b);
}

// Format 8 looks up palette entry 7, and format 9 turns 51 into 51 / 255 = 0.2 grey. Formats 24
// and 32 store blue first: 255 in the third byte gives red, in the first byte blue.
INSTANTIATE_TEST_SUITE_P(Formats, TextureFormatTest,
                         ::testing::Values(FormatCase{8, {7}, 1.0f, 128 / 255.0f, 0.0f},
                                           FormatCase{9, {51}, 0.2f, 0.2f, 0.2f},
                                           FormatCase{10, {0xE0}, 1.0f, 0.0f, 0.0f},
                                           FormatCase{14, {0x1F, 0x00}, 0.0f, 0.0f, 1.0f},
                                           FormatCase{15, {0xE0, 0x83}, 0.0f, 1.0f, 0.0f},
                                           FormatCase{16, {0x00, 0xF8}, 1.0f, 0.0f, 0.0f},
                                           FormatCase{17, {0xF0, 0xF0}, 0.0f, 1.0f, 0.0f},
                                           FormatCase{24, {0, 0, 255}, 1.0f, 0.0f, 0.0f},
                                           FormatCase{32, {255, 0, 0, 255}, 0.0f, 0.0f, 1.0f}),
                         [](const ::testing::TestParamInfo<FormatCase>& i) {
                           return "Format" + std::to_string(i.param.format);
                         });

TEST_F(CoreTest, TransparencyModesChooseTheAlpha) {
  OneTexel t;
  const std::uint8_t halfWhite[4] = {255, 255, 255, 128};
  std::memcpy(t.bytes, halfWhite, 4);
  const float texAlpha = 128 / 255.0f;
  // Mode 0 uses the texel's alpha alone, mode 1 multiplies it by the material's and mode 2 by the
  // vertex's. That gives about 0.502, 0.251 and 0.125, and white blended over black shows the
  // alpha directly as grey.
  struct {
    int mode;
    float alpha;
  } modes[] = {{0, texAlpha}, {1, texAlpha * 0.5f}, {2, texAlpha * 0.25f}};
  core.SetRenderState(2, 0);
  for (int i = 0; i < 3; ++i) {
    // Material alpha 0.5 and vertex alpha 0.25 over black.
    core.SetMaterial(Textured(t.Source(32), modes[i].mode, 0.5f));
    // The quads start at x = 0, 200 and 400. The material changes between them within one frame,
    // so each must be drawn with the one set when it was submitted.
    ScreenRect(i * 200.0f, 0, i * 200.0f + 100, 100, 1, 1, 1, 0.25f);
  }
  Present();
  for (int i = 0; i < 3; ++i)
    ExpectRgb(i * 200 + 50, 50, modes[i].alpha, modes[i].alpha, modes[i].alpha);
}

TEST_F(CoreTest, TexelsOfAlphaZeroAreDiscarded) {
  OneTexel t;  // BGRA (0, 0, 0, 0)
  core.SetClearColour(0, 0, 1);
  core.Clear(15);
  core.SetRenderState(2, 0);
  MaterialInfo opaque = Textured(t.Source(32));
  // Source 1 and destination 0 would write the texel's black over the blue. Under alpha blending a
  // zero alpha would leave the blue visible anyway, and the test could not tell a discard from a
  // blend.
  opaque.blendSrc = 1;
  opaque.blendDst = 0;
  core.SetMaterial(opaque);
  ScreenRect(0, 0, 640, 480, 1, 1, 1);
  Present();
  ExpectRgb(320, 240, 0, 0, 1);
}

TEST_F(CoreTest, IsReadyTakesPixelsChangedSinceUpload) {
  OneTexel t;
  const std::uint8_t red[4] = {0, 0, 255, 255}, green[4] = {0, 255, 0, 255};
  std::memcpy(t.bytes, red, 4);
  ASSERT_TRUE(core.CreateTexture(t.Source(32)));
  // The pixels change in place under the same key, after the upload. The quad must come out green
  // although CreateTexture only saw red.
  std::memcpy(t.bytes, green, 4);
  EXPECT_TRUE(core.TextureReady(t.Source(32)));
  core.SetRenderState(2, 0);
  core.SetMaterial(Textured(t.Source(32)));
  ScreenRect(0, 0, 640, 480, 1, 1, 1);
  Present();
  ExpectRgb(320, 240, 0, 1, 0);

  // Released by key, which is the object's own address as Source stores it.
  core.ReleaseTexture(&t);
  EXPECT_FALSE(core.TextureReady(t.Source(32)));
  OneTexel unknown;
  EXPECT_FALSE(core.CreateTexture(unknown.Source(12)));  // no such format
}

TEST_F(CoreTest, ClampFlagStopsTheRepeatAlongU) {
  // Two texels, red then green, stretched over u = 0..2 across the screen.
  const std::uint8_t texels[8] = {0, 0, 255, 255, 0, 255, 0, 255};
  struct {
    std::uint32_t flags;
    float r, g;  // at u = 1.25
  } cases[] = {{0, 1, 0}, {4, 0, 1}};
  for (const auto& c : cases) {
    core.FramePhase(0);
    core.Clear(15);
    TextureSource t;
    // Each case has its own address and therefore its own key, so the second case cannot pick up
    // the texture made with the first one's flags.
    t.key = &c;
    t.width = 2;
    t.height = 1;
    t.format = 32;
    t.flags = c.flags;
    t.pixels = texels;
    t.pixelCount = 2;
    core.SetRenderState(2, 0);
    MaterialInfo m = Plain(1, 1, 1);
    m.texture = t;
    core.SetMaterial(m);
    // u runs from 0 to 2 over 640 pixels, so u = x / 320 and x = 400 gives 1.25. Repeated, that is
    // 0.25, the red texel; clamped, it stays at the last texel, green. The sampled points fall on
    // texel centres, where filtering would not mix the two colours.
    const TestVertex v[4] = {{0, 0, 0, 1, 1, 1, 1, 0, 0},
                             {640, 0, 0, 1, 1, 1, 1, 2, 0},
                             {640, 480, 0, 1, 1, 1, 1, 2, 1},
                             {0, 480, 0, 1, 1, 1, 1, 0, 1}};
    const VertexRef refs[4] = {v[0].Ref(), v[1].Ref(), v[2].Ref(), v[3].Ref()};
    core.DrawPolygon(refs, 4);
    Present();
    ExpectRgb(80, 240, 1, 0, 0);       // u = 0.25
    ExpectRgb(240, 240, 0, 1, 0);      // u = 0.75
    ExpectRgb(400, 240, c.r, c.g, 0);  // u = 1.25: repeated or clamped
  }
}

TEST_F(CoreTest, GrabReturnsTheLastPresentedFrameTopRowFirst) {
  core.SetRenderState(2, 0);
  core.SetMaterial(Plain(1, 1, 1));
  // Only the top ten rows are red, so a grab with the bottom row first would fail both checks
  // below.
  ScreenRect(0, 0, 640, 10, 1, 0, 0);
  Present();
  // The next frame is drawn but not presented: the grab still holds the first.
  core.FramePhase(0);
  core.SetClearColour(0, 0, 1);
  // The unpresented frame is all blue, so a grab that took it would show blue at both points.
  core.Clear(15);
  int w = 0, h = 0;
  ASSERT_TRUE(core.GrabFrame(frame, w, h));
  ExpectRgb(5, 2, 1, 0, 0);
  ExpectRgb(5, 470, 0, 0, 0);
}

}  // namespace
}  // namespace glr::test
