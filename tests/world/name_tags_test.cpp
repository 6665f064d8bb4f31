/*
 * Checks the name tags: one square texture cut into eight horizontal bands, each shown in the
 * scene by an object with its own sprite. Text goes in through SetTag, and the tests read the
 * texels back to see where ink landed, so nothing needs to be rendered for them. Before Upload a
 * text change touches no device; after it, each change is passed on. The last test places an
 * object in a scene with a camera and checks the recorded device calls against projected sizes
 * worked out by hand.
 */
#include "game/hud/name_tags.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/font.h"
#include "engine/material.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/scene_root.h"
#include "engine/texture.h"
#include "game/hud/game_fonts.h"
#include "host/text1251.h"
#include "tests/support/recording_device.h"
#include "tests/world/world_fixtures.h"

namespace {

// The row step is added before the cast, so pitch counts in the units of `pixels` while x counts
// whole 16-bit texels.
std::uint16_t Pixel(const Texture* t, int x, int y) {
  return reinterpret_cast<const std::uint16_t*>(t->pixels + y * t->pitch)[x];
}

// Rows and columns holding visible pixels (alpha above 0).
struct Extent {
  // The start values lie outside the texture on the wrong side, so the first inked pixel replaces
  // all four. A blank texture leaves bottom at -1, which the tests check before they use the other
  // edges.
  int top = 1 << 20, bottom = -1, left = 1 << 20, right = -1;
};
Extent Inked(const Texture* t) {
  Extent e;
  for (int y = 0; y < kNameTagSide; ++y)
    for (int x = 0; x < kNameTagSide; ++x)
      if ((Pixel(t, x, y) & 0xF000) != 0) {
        e.top = std::min(e.top, y), e.bottom = std::max(e.bottom, y);
        e.left = std::min(e.left, x), e.right = std::max(e.right, x);
      }
  return e;
}

TEST(NameTags, MakeEightSpritesOnTheirBandsAndObjectsOfTypeFive) {
  NameTags tags;
  ASSERT_NE(tags.texture, nullptr);
  EXPECT_STREQ(tags.texture->name.Get(), "NameTag");
  EXPECT_EQ(tags.texture->width, 256);
  EXPECT_EQ(tags.texture->format, IMG_ARGB4444);
  EXPECT_EQ(tags.TagObject(8), nullptr);
  EXPECT_EQ(tags.TagObject(-1), nullptr);
  for (int i = 0; i < kNameTagSlots; ++i) {
    const NameTagObject* o = tags.TagObject(i);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->type, NODE_UNCULLED);
    EXPECT_EQ(o->layerMask, 0u);
    const NameTagSprite* s = o->sprite;
    EXPECT_EQ(s->corner1.u, 1.0f);
    // Each band is an eighth of the texture: slot 2 runs from v 0.25 to 0.375, which is rows 64 to
    // 95 of 256.
    EXPECT_FLOAT_EQ(s->corner1.v, i * 0.125f);
    EXPECT_FLOAT_EQ(s->corner2.v, i * 0.125f + 0.125f);
    EXPECT_EQ(s->material->destBlend, kBlendOne);
    EXPECT_NE(s->material->flags & kMaterialTwoSided, 0u);
    EXPECT_EQ(s->material->texture, tags.texture);
  }
  // Without a texture the sprite gets a different destination blend from the tag sprites above.
  NameTagSprite alone(nullptr);
  EXPECT_EQ(alone.material->destBlend, kBlendInvSrcAlpha);
  EXPECT_EQ(alone.halfSize.u, 1.0f);
}

class NameTagText : public world_test::InDataDir {
 protected:
  void SetUp() override {
    world_test::InDataDir::SetUp();
    // The fonts are made after the data directory is entered and freed before it is left.
    ASSERT_EQ(InitFonts(nullptr, nullptr), 1);
  }
  void TearDown() override {
    FreeFonts();
    world_test::InDataDir::TearDown();
  }
};

TEST_F(NameTagText, WritesCentredTintedTextIntoItsBandOnly) {
  NameTags tags;
  Font* font = GetFont(kFontNormal1);
  const char* name = W1251F("Вася");
  const Vec3 colour(0.9f, 0.4f, 0.4f);
  tags.SetTag(2, name, font, &colour);
  const Extent e = Inked(tags.texture);
  ASSERT_GE(e.bottom, 0) << "nothing written";
  // Band 2 starts at row 2 * 32 = 64 and text starts 8 rows into its band, hence 72. The band ends
  // before row 96.
  EXPECT_GE(e.top, 72);
  EXPECT_LE(e.top, 80);  // glyph cells start with a blank row or two
  EXPECT_LT(e.bottom, 96);
  const float width = font->TextWidth(name);
  EXPECT_NEAR(e.left, 128.0f - width * 0.5f, 2.0f);
  EXPECT_LE(e.right, 128.0f + width * 0.5f + 4.0f);  // the last glyph overhangs its advance
  // Tinted: red is the brightest nibble, green and blue the same.
  for (int y = e.top; y <= e.bottom; ++y)
    for (int x = e.left; x <= e.right; ++x) {
      // ARGB4444 keeps red in bits 8 to 11, green in 4 to 7 and blue in 0 to 3.
      const std::uint16_t p = Pixel(tags.texture, x, y);
      EXPECT_GE((p >> 8) & 15, (p >> 4) & 15);
      EXPECT_EQ((p >> 4) & 15, p & 15);
    }
  // A second text replaces the first; a slot outside 0 to 7 or no font
  // changes nothing.
  tags.SetTag(2, W1251F("Я"), font, nullptr);
  // One letter is narrower than four, so the inked width shrinks only if the band was wiped before
  // the new text was written.
  EXPECT_LT(Inked(tags.texture).right - Inked(tags.texture).left, e.right - e.left);
  tags.SetTag(8, name, font, nullptr);
  tags.SetTag(3, name, nullptr, nullptr);
  tags.SetTag(3, nullptr, font, nullptr);
  // Band 3 starts at row 96, so ink there would show that a call with a null font or null text had
  // written something.
  EXPECT_LT(Inked(tags.texture).bottom, 96);
}

TEST_F(NameTagText, ClipsTallAndWideTextToTheBand) {
  NameTags tags;
  Font* big = GetFont(kFontBig);
  ASSERT_GT(big->lineHeight, 24);  // taller than the band's room below row 8
  tags.SetTag(0, W1251F("ОЧЕНЬДЛИННОЕИМЯИГРОКАОЧЕНЬДЛИННОЕ"), big, nullptr);
  const Extent e = Inked(tags.texture);
  ASSERT_GE(e.bottom, 0);
  EXPECT_LT(e.bottom, 32);
  // Centring text wider than 256 texels puts its start left of column 0, so both ends are cut.
  EXPECT_EQ(e.left, 0);
  EXPECT_GE(e.right, 250);  // cut at the texture edge
}

TEST_F(NameTagText, TellsTheDeviceOfChangesOnceUploaded) {
  NameTags tags;
  RecordingDevice device;
  tags.SetTag(1, "before", GetFont(kFontNormal1), nullptr);
  EXPECT_EQ(device.textures.readyChecks, 0);
  tags.Upload(&device);
  tags.Upload(&device);  // once
  EXPECT_EQ(device.textures.creates, 1);
  EXPECT_EQ(tags.uploaded, 1);
  // Taken after the uploads so that their own checks are not counted. SetTag gets no device, so it
  // has to reach this one through what Upload left behind.
  const int checks = device.textures.readyChecks;
  tags.SetTag(1, "after", GetFont(kFontNormal1), nullptr);
  EXPECT_EQ(device.textures.readyChecks, checks + 1);
}

TEST(NameTagObject, DrawsOnlyBetweenTheEyeAndTheFarDistance) {
  NameTags tags;
  struct Case {
    float z;
    bool drawn;
  } cases[] = {{100.0f, true}, {-100.0f, false}, {0.0f, false}, {5000.0f, false}};
  for (const Case& c : cases) {
    SceneRoot scene;
    CameraNode camera;
    camera.SetFar(2000.0f);
    camera.AttachTo(&scene);
    NameTagObject* object = tags.TagObject(0);
    // Lowering the object by 30 puts the sprite's middle on the camera's axis, so it projects
    // around x = 320, the screen's middle.
    object->position = Vec3(0.0f, -30.0f, c.z);  // the sprite sits 30 up
    object->AttachTo(&scene);
    scene.Update();
    RecordingDevice device;
    device.SetViewMatrix(&camera.world);
    device.SetPerspective(camera.zoom, 1.0f, camera.nearZ, camera.farZ);
    // Drops the calls made by the set-up above, so the counts below belong to Render alone.
    device.ClearCalls();
    EXPECT_EQ(object->Render(&device, &camera), 1);
    EXPECT_EQ(device.Count("Begin"), c.drawn ? 1 : 0) << c.z;
    // The render state is set even when the sprite is not drawn, and Render returns 1 either way.
    ASSERT_NE(device.Last("SetRenderState"), nullptr);
    EXPECT_EQ(device.Last("SetRenderState")->args, (std::vector<double>{2, 2}));  // caps bit
    if (c.drawn) {
      ASSERT_EQ(device.Count("Vertex"), 5);
      std::vector<RenderVertex> corners;
      // One of the five Vertex calls carries no vertex, which leaves the four corners.
      for (const DeviceCall& call : device.calls)
        if (call.op == "Vertex" && !call.vertices.empty()) corners.push_back(call.vertices[0]);
      ASSERT_EQ(corners.size(), 4u);
      // Pixels per world unit at this depth: at z = 100 it is 2.4 times the zoom, so the half
      // width of 55 covers 132 times the zoom.
      const float scale = 480.0f * camera.zoom * 0.5f / c.z;
      EXPECT_NEAR(corners[0].position.x - corners[1].position.x, 2 * 55.0f * scale, 1e-2f);
      // The half height 6.875 is 55 / 8, the same shape as a band of 256 by 32 texels.
      EXPECT_NEAR(corners[2].position.y - corners[1].position.y, 2 * 6.875f * scale, 1e-2f);
      EXPECT_NEAR(corners[0].position.x, 320.0f + 55.0f * scale, 1e-2f);
      EXPECT_NEAR(corners[0].position.z, c.z * 1.3f, 1e-2f);
      EXPECT_EQ(corners[0].uv0.u, 1.0f);
      EXPECT_EQ(corners[2].uv0.v, 0.125f);
    }
    // The object belongs to `tags` and outlives this pass's scene, so it must leave the scene
    // before that is destroyed.
    object->Detach();
    camera.Detach();
  }
}

}  // namespace
