// The self-check's probes of models (texels a face must show, closed solids
// facing outward, each caught on a small model written both ways) and the
// letters of the program's own texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/records/builtin_catalogues.h"
#include "tests/support/scratch_dir.h"
#include "tools/mkdata/fonts.h"
#include "tools/mkdata/data_set.h"
#include "tools/mkdata/mesh_builder.h"
#include "tools/mkdata/pack.h"
#include "tools/mkdata/pictures.h"
#include "tools/mkdata/probes.h"
#include "tools/mkdata/self_check.h"

namespace {

// Writes the model (and its picture) into a fresh directory and runs the
// self-check there with the given probes.
bool Check(const writers::Object3ds& object, const mkdata::Canvas& picture, const mkdata::Probes& probes) {
  ScratchDir dir;
  writers::Scene3ds scene;
  scene.materials.push_back(mkdata::Material("m", 0xFFFFFF, "t.jpg"));
  scene.objects.push_back(object);
  mkdata::DataSet set;
  set.AddLoose({{"m.3ds", writers::Write3ds(scene)}, {"t.jpg", mkdata::Jpeg(picture, 95)}});
  mkdata::CheckFacts facts;
  facts.probes = probes;
  testing::internal::CaptureStderr();
  const bool ok = mkdata::WriteLoose(set, dir.Path()) && mkdata::SelfCheck(set, dir.Path(), facts);
  testing::internal::GetCapturedStderr();
  return ok;
}

// Red above, blue below.
mkdata::Canvas TwoColours() {
  mkdata::Canvas c(64, 64, mkdata::Hex(0x2030C0));
  c.FillRect(0, 0, 64, 32, mkdata::Hex(0xC03020));
  return c;
}

}  // namespace

TEST(DataKitProbes, AFaceMustShowTheTexelPaintedForIt) {
  mkdata::MeshBuilder mb;
  mb.Quad({0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, "m");  // v 0 at the top edge
  const mkdata::Canvas picture = TwoColours();
  mkdata::Probes probes;
  mkdata::AddTexelProbes(probes.texels, "m.3ds", "quad", mb, picture, "t.jpg");
  ASSERT_EQ(probes.texels.size(), 2u);  // both triangles lie in one colour each
  EXPECT_TRUE(Check(mb.ToObject("quad"), picture, probes));
  // The same model with v written as meant instead of as the file counts it
  // shows each triangle the other colour.
  writers::Object3ds flipped = mb.ToObject("quad");
  for (auto& uv : flipped.mapping) uv[1] = -uv[1];
  EXPECT_FALSE(Check(flipped, picture, probes));
}

TEST(DataKitProbes, AClosedSolidMustFaceOutward) {
  const struct {
    bool inward;
    bool passes;
  } cases[] = {{false, true}, {true, false}};
  for (const auto& c : cases) {
    mkdata::MeshBuilder mb;
    mb.Box({-5, -5, -5}, {5, 5, 5}, "m", 0, c.inward);
    mkdata::Probes probes;
    probes.insides.push_back({"m.3ds", "box", 0, mb.FaceCount(), {1, 2, 0}});
    EXPECT_EQ(Check(mb.ToObject("box"), TwoColours(), probes), c.passes) << "inward " << c.inward;
  }
}

// The menus' icon camera sees the engine's +x, the file's -x, on its right.
TEST(DataKitProbes, AnArrowMustPointTheWayItsProbeSaysOnScreen) {
  using Shape = mkdata::FacingProbe::Shape;
  const struct {
    bool turned;  // half a turn about z: the tip moves to file +x
    Shape shape;
    bool passes;
  } cases[] = {{false, Shape::PointsRight, true}, {false, Shape::PointsLeft, false},
               {true, Shape::PointsRight, false}, {true, Shape::PointsLeft, true}};
  for (const auto& c : cases) {
    mkdata::MeshBuilder mb;  // the tip at file x -20, the tail (10 high) at +18
    mb.Extrude({{18, 5}, {-2, 5}, {-2, 14}, {-20, 0}, {-2, -14}, {-2, -5}, {18, -5}}, -3, 3, "m");
    mb.Rotate(0, 0, 1.5707964f);  // the outline's second coordinate becomes the height
    if (c.turned) mb.Rotate(0, 2, 3.1415927f);
    mkdata::Probes probes;
    probes.facings.push_back({"m.3ds", c.shape});
    EXPECT_EQ(Check(mb.ToObject("arrow"), TwoColours(), probes), c.passes)
        << "turned " << c.turned << ", shape " << int(c.shape);
  }
}

TEST(DataKitProbes, AFacesPictureMustNotReadMirrored) {
  const struct {
    std::array<float, 4> region;  // u0, v0, u1, v1 shown from bottom left to top right
    bool passes;
  } cases[] = {{{0, 0, 1, 1}, true}, {{1, 0, 0, 1}, false}, {{0, 1, 1, 0}, false}, {{1, 1, 0, 0}, true}};
  for (const auto& c : cases) {
    mkdata::MeshBuilder mb;  // a square facing -y, counter-clockwise from there
    mb.QuadShowing({0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, "m", c.region);
    mkdata::Probes probes;
    probes.readings.push_back({"m.3ds", "quad"});
    EXPECT_EQ(Check(mb.ToObject("quad"), TwoColours(), probes), c.passes)
        << c.region[0] << " " << c.region[1] << " " << c.region[2] << " " << c.region[3];
  }
}

// A stick figure, front towards file +x: shoulders across y, toes forward.
mkdata::MeshBuilder Figure() {
  mkdata::MeshBuilder mb;
  mb.Box({-2, -7, -5}, {2, 7, 20}, "m");    // torso and arms
  mb.Box({-1.5f, -3, -22}, {1.5f, 3, -5}, "m");  // legs
  mb.Box({-1.5f, -3, -24}, {5, 3, -22}, "m");    // feet, toes forward
  return mb;
}

TEST(DataKitProbes, ABodyMustFaceTheIconCameraAtItsSpinAndBeTallEnough) {
  constexpr float kQuarter = 1.5707964f;
  const struct {
    float turn;  // about file z, applied to the figure
    float scale, minHeight, spin;
    bool passes;
    const char* what;
  } cases[] = {
      {kQuarter, 1, 40, 0, true, "front to the camera"},
      {-kQuarter, 1, 40, 0, false, "back to the camera"},
      {0, 1, 40, 0, false, "edge-on"},
      {kQuarter, 1, 100, 0, false, "too small"},
      {kQuarter, 4, 100, 0, true, "large enough"},
      {kQuarter + 5, 1, 40, 5, true, "front to the camera at spin 5"},
      {kQuarter, 1, 40, 5, false, "turned away at spin 5"},
  };
  for (const auto& c : cases) {
    mkdata::MeshBuilder mb = Figure();
    mb.Rotate(0, 2, c.turn);
    mb.ScaleFrom(0, c.scale);
    mkdata::Probes probes;
    probes.facings.push_back({"m.3ds", mkdata::FacingProbe::Shape::FacesCamera, c.minHeight, c.spin});
    EXPECT_EQ(Check(mb.ToObject("body"), TwoColours(), probes), c.passes) << c.what;
  }
}

// Every text of the built-in catalogues prints with the menu screens' font:
// no letter it lacks (such as ё, written е).
TEST(DataKitFonts, TheCataloguesUseOnlyLettersTheMenuFontHas) {
  const std::string glyphs = mkdata::MenuFont2Glyphs() + " \n";
  std::vector<const char*> texts;
  for (int i = 0; i < kBuiltInPlayerCount; ++i) {
    const BuiltInPlayer& p = BuiltInPlayers()[i];
    texts.insert(texts.end(), {p.nickname, p.name, p.height, p.style, p.motto, p.description});
  }
  for (int i = 0; i < kBuiltInWeaponCount; ++i) {
    const BuiltInWeapon& w = BuiltInWeapons()[i];
    texts.insert(texts.end(), {w.name, w.type, w.barrel, w.tank, w.action, w.accuracy, w.rate, w.range});
  }
  for (int i = 0; i < kBuiltInArenaCount; ++i) {
    const BuiltInArena& a = BuiltInArenas()[i];
    texts.insert(texts.end(), {a.name, a.size, a.shortDescription, a.longDescription});
  }
  for (int level = 0; level < 3; ++level) texts.push_back(SkillWord(level));
  for (const char* text : texts)
    for (const char* c = text; c != nullptr && *c != 0; ++c)
      EXPECT_NE(glyphs.find(*c), std::string::npos)
          << "byte 0x" << std::hex << int(static_cast<unsigned char>(*c)) << " in \"" << text << "\"";
}

// Neighbouring slices of the sky dome alternate between two pictures: the
// first's right edge meets the second's left edge and the second's right edge
// the first's left edge, so both joins must continue the picture.
TEST(DataKitSkies, TheTwoPicturesOfAHalfDomeJoinWithoutASeam) {
  const std::vector<mkdata::Canvas> p = mkdata::SkyPictures(0x3A6EB8, 0xB8D4EC, 0xFFFFFF, 300);
  ASSERT_EQ(p.size(), 2u);
  // The mean colour step between two columns, by rows.
  auto step = [](const mkdata::Canvas& left, int lx, const mkdata::Canvas& right, int rx) {
    float sum = 0;
    for (int y = 0; y < left.height(); ++y) {
      const mkdata::Rgba &a = left.at(lx, y), &b = right.at(rx, y);
      sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    return sum / float(3 * left.height());
  };
  const int last = p[0].width() - 1;
  // The steps between neighbouring columns inside a picture set the scale.
  float inside = 0;
  for (int x = 0; x < last; ++x) inside = std::max(inside, step(p[0], x, p[0], x + 1));
  ASSERT_GT(inside, 0.0f) << "no clouds to join";
  EXPECT_LE(step(p[0], last, p[1], 0), inside);
  EXPECT_LE(step(p[1], last, p[0], 0), inside);
}
