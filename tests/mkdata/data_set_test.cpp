#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "tests/support/scratch_dir.h"
#include "tools/mkdata/data_set.h"
#include "tools/mkdata/pack.h"
#include "tools/mkdata/sounds.h"
#include "tools/writers/wav_writer.h"

namespace {

std::uint32_t U32(const writers::Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

mkdata::DataSet SoundSet() {
  mkdata::DataSet set;
  set.AddToArchive("sound.dat", mkdata::MakeArchiveEffects());
  set.AddToArchive("sound.dat", mkdata::MakeMusic());
  set.AddLoose(mkdata::MakeLooseEffects());
  return set;
}

}  // namespace

TEST(DataKitSounds, EveryFileIsCanonicalPcmAndTheSameOnEveryRun) {
  mkdata::DataSet a = SoundSet(), b = SoundSet();
  std::vector<mkdata::NamedFile> all = a.archives["sound.dat"];
  all.insert(all.end(), a.loose.begin(), a.loose.end());
  ASSERT_EQ(all.size(), 35u + 8u);
  std::set<std::uint64_t> distinct;  // content hashes
  for (const auto& f : all) {
    SCOPED_TRACE(f.path);
    ASSERT_GE(f.bytes.size(), 44u + 2000u);
    EXPECT_EQ(std::memcmp(f.bytes.data() + 36, "data", 4), 0);
    EXPECT_EQ(U32(f.bytes, 40), f.bytes.size() - 44);
    EXPECT_EQ(U32(f.bytes, 24), 22050u);
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : f.bytes) h = (h ^ c) * 1099511628211ull;
    distinct.insert(h);
  }
  EXPECT_EQ(distinct.size(), all.size());  // no two sounds alike
  EXPECT_EQ(a.archives["sound.dat"][20].bytes, b.archives["sound.dat"][20].bytes);
}

TEST(DataKitPacking, ArchivesReadBackThroughTheProgramsStream) {
  ScratchDir scratch;
  const std::filesystem::path dir = scratch.Path();
  mkdata::DataSet set = SoundSet();
  ASSERT_TRUE(mkdata::WriteLoose(set, dir.string()));
  ASSERT_TRUE(mkdata::WriteArchives(set, dir.string()));
  EXPECT_TRUE(mkdata::CheckWritten(set, dir.string()));
  // A damaged loose file is caught and named.
  set.loose[0].bytes[50] ^= 0xFF;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(mkdata::CheckWritten(set, dir.string()));
  EXPECT_NE(testing::internal::GetCapturedStderr().find(set.loose[0].path), std::string::npos);
}

TEST(DataKitPacking, FlagsNeverCompressJpegAndCoverEveryCombination) {
  EXPECT_EQ(mkdata::EntryFlagsFor("a/b.JPG") & 2u, 0u);
  std::set<unsigned> seen;
  for (int i = 0; i < 64; ++i) {
    seen.insert(mkdata::EntryFlagsFor("x/file" + std::to_string(i) + ".wav"));
    seen.insert(mkdata::EntryFlagsFor("x/file" + std::to_string(i) + ".jpg"));
  }
  EXPECT_EQ(seen, (std::set<unsigned>{0, 1, 2, 3}));
}

#include "tools/mkdata/fonts.h"
#include "tools/mkdata/glyph_strips.h"

TEST(DataKitFonts, GlyphListsAndStripsCutIntoExactlyTheirGlyphs) {
  EXPECT_EQ(mkdata::MenuFont1Glyphs().size(), 133u);
  EXPECT_EQ(mkdata::MenuFont2Glyphs().size(), 135u);
  EXPECT_EQ(mkdata::GameFontGlyphs().size(), 82u);
  EXPECT_EQ(mkdata::BigFontGlyphs().size(), 47u);
  mkdata::FontFiles fonts;
  ASSERT_TRUE(mkdata::MakeFonts(fonts));
  ASSERT_EQ(fonts.loose.size(), 4u);
  // Glyphs in two parts (the double quote, ы) stay one run thanks to the join bar.
  mkdata::StripStyle style;
  style.fontFile = "DejaVuSans.ttf";
  style.outline = 0;
  mkdata::Canvas strip = mkdata::RenderGlyphStrip("\"\xFB\xDB", style);
  EXPECT_EQ(mkdata::CountRuns(strip, 1), 3);
  style.joinAlpha = 0;
  EXPECT_GT(mkdata::CountRuns(mkdata::RenderGlyphStrip("\"\xFB\xDB", style), 1), 3);
}

#include "tools/mkdata/self_check.h"
#include "tools/writers/level_files_writer.h"
#include "tools/writers/tga_writer.h"
#include "tools/writers/model_3ds_writer.h"

namespace {
// Runs the self-check: it passes when `named` is null, else fails naming that file.
void ExpectCheck(const mkdata::DataSet& set, const std::string& dir, const mkdata::CheckFacts& facts,
                 const char* named) {
  testing::internal::CaptureStderr();
  bool ok = mkdata::SelfCheck(set, dir, facts);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ok, named == nullptr) << err;
  if (named != nullptr) {
    EXPECT_NE(err.find(named), std::string::npos) << err;
  }
}

// A model of one ground triangle round the origin, facing up.
writers::Bytes Triangle3ds() {
  writers::Scene3ds scene;
  writers::Object3ds object;
  object.name = "tri";
  object.vertices = {{-100, -100, 0}, {100, -100, 0}, {0, 100, 0}};
  object.faces.push_back({0, 1, 2, 7});
  scene.objects.push_back(object);
  return writers::Write3ds(scene);
}
}  // namespace

TEST(DataKitSelfCheck, NamesASoundOrAnimationTheProgramCannotRead) {
  ScratchDir scratch;
  const std::filesystem::path dir = scratch.Path();
  writers::Bytes wav = writers::EncodeWav({1, 2, 3, 4}, 1, 22050);
  writers::Bytes pvf = writers::EncodePvf({{{1, 2, 3}, {4, 5, 6}}});
  mkdata::CheckFacts facts;
  struct Case {
    const char* name;
    writers::Bytes wavBytes;
    int vertices;
    const char* named;  // the file the message must name, or null for a pass
  };
  writers::Bytes listWav = wav;
  std::memcpy(listWav.data() + 36, "LIST", 4);  // a chunk the program does not skip
  for (const Case& c : {Case{"good", wav, 2, nullptr}, Case{"bad sound", listWav, 2, "x.wav"},
                        Case{"wrong count", wav, 3, "model.pvf"}}) {
    SCOPED_TRACE(c.name);
    mkdata::DataSet set;
    set.AddToArchive("sound.dat", {{"x.wav", c.wavBytes}});
    set.AddToArchive("graphics.dat", {{"m/model.pvf", pvf}});
    // A model whose one mesh object has c.vertices vertices.
    writers::Scene3ds scene;
    writers::Object3ds object;
    object.name = "m";
    for (int v = 0; v < c.vertices; ++v) object.vertices.push_back({float(v), 0, 0});
    object.faces.push_back({0, 1, std::uint16_t(c.vertices - 1), 7});
    scene.objects.push_back(object);
    set.AddToArchive("graphics.dat", {{"m/model.3ds", writers::Write3ds(scene)}});
    facts.animations["graphics.dat/m/model.pvf"] = {"graphics.dat/m/model.3ds", false};
    ASSERT_TRUE(mkdata::WriteArchives(set, dir.string()));
    ExpectCheck(set, dir.string(), facts, c.named);
  }
}

TEST(DataKitSelfCheck, CutsFontsAsTheProgramDoes) {
  ScratchDir scratch;
  const std::filesystem::path dir = scratch.Path();
  mkdata::FontFiles fonts;
  ASSERT_TRUE(mkdata::MakeFonts(fonts));
  mkdata::DataSet set;
  set.AddLoose(fonts.loose);
  set.AddToArchive("bitmaps.dat", fonts.bitmaps);
  ASSERT_TRUE(mkdata::WriteLoose(set, dir.string()));
  ASSERT_TRUE(mkdata::WriteArchives(set, dir.string()));
  mkdata::CheckFacts facts;
  facts.fonts = mkdata::FontFacts();
  for (mkdata::FontFact& f : facts.fonts) {
    f.cells = fonts.cells[f.picture];
    EXPECT_EQ(f.cells.size(), f.glyphs.size()) << f.picture;
  }
  EXPECT_TRUE(mkdata::SelfCheck(set, dir.string(), facts));
  // A cut that finds its glyphs a cell later than they were drawn (one run
  // too many before them) is caught.
  mkdata::FontFact shifted = facts.fonts[4];  // the JPEG-stored normal font
  shifted.cells.insert(shifted.cells.begin(), {0, 1});
  shifted.cells.pop_back();
  facts.fonts = {shifted};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(mkdata::SelfCheck(set, dir.string(), facts));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("elsewhere"), std::string::npos);
  facts.fonts = {{"data/game/bigfont2.tga", "", mkdata::BigFontGlyphs() + "X", 8, 0, {}}};  // one glyph too many
  testing::internal::CaptureStderr();
  EXPECT_FALSE(mkdata::SelfCheck(set, dir.string(), facts));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("bigfont2.tga"), std::string::npos);
}

// A font printed at a spacing of -3 but drawn glyph to glyph, without the
// columns its spacing prints back over: the cut is right, but bars, stops and
// letters print over each other.
TEST(DataKitSelfCheck, CatchesAFontWhoseGlyphsPrintOverEachOther) {
  const struct {
    const char* picture;
    std::string glyphs;
    int pixelSize, height, baseline;
  } cases[] = {{"data/menu/font2.tga", mkdata::MenuFont2Glyphs(), 16, 22, 17},
               {"data/game/font2.tga", mkdata::GameFontGlyphs(), 13, 19, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    ScratchDir scratch;
    mkdata::StripStyle tight;
    tight.pixelSize = c.pixelSize;
    tight.height = c.height;
    tight.baseline = c.baseline;
    mkdata::GlyphCells cells;
    const mkdata::Canvas strip = mkdata::RenderGlyphStrip(c.glyphs, tight, &cells);
    ASSERT_GT(strip.width(), 0);
    mkdata::DataSet set;
    set.AddLoose({{c.picture, writers::EncodeTga(strip.width(), strip.height(), strip.Bgra())}});
    ASSERT_TRUE(mkdata::WriteLoose(set, scratch.Path()));
    mkdata::CheckFacts facts;
    for (const mkdata::FontFact& f : mkdata::FontFacts())
      if (f.picture == c.picture) facts.fonts = {f};
    ASSERT_EQ(facts.fonts.size(), 1u);
    ASSERT_GT(facts.fonts[0].minAdvance, 0);
    facts.fonts[0].cells = cells;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mkdata::SelfCheck(set, scratch.Path(), facts));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string(c.picture) + " prints a glyph over"), std::string::npos) << err;
  }
}

TEST(DataKitSelfCheck, ReadsTheArenasFilesAsTheGameDoes) {
  ScratchDir scratch;
  const std::filesystem::path dir = scratch.Path();
  writers::LevelSettings settings;
  for (auto& p : settings.teamSpawns) p = {1, 0, 1};
  for (auto& p : settings.ffaSpawns) p = {2, 0, 2};
  for (auto& p : settings.flagBases) p = {3, 0, 3};
  writers::WaypointPathData path;
  path.points = {{0, 0, 0}, {50, 0, 0}};
  writers::Bytes ldf = writers::EncodeLevelSettings(settings);
  writers::Bytes short_ldf(ldf.begin(), ldf.begin() + 100);
  writers::LevelSettings floating = settings;
  floating.ffaSpawns[3] = {2, 80, 2};  // far above the ground
  writers::Bytes floating_ldf = writers::EncodeLevelSettings(floating);
  struct Case {
    const char* name;
    writers::Bytes ldf;
    int paths;           // paths the facts expect
    const char* named;   // the file the message must name, or null for a pass
  };
  for (const Case& c : {Case{"good", ldf, 1, nullptr}, Case{"short settings", short_ldf, 1, "level.ldf"},
                        Case{"spawn in the air", floating_ldf, 1, "level.ldf"},
                        Case{"lost paths", ldf, 2, "waypoint.dat"}}) {
    SCOPED_TRACE(c.name);
    mkdata::DataSet set;
    set.AddToArchive("graphics.dat", {{"a/level.3ds", Triangle3ds()}, {"a/level.ldf", c.ldf},
                                      {"a/waypoint.dat", writers::EncodeWaypoints({path})},
                                      {"m/model.3ds", Triangle3ds()}, {"m/model.pvf", writers::EncodePvf({{{1, 2, 3}}})}});
    set.AddLoose({{"resource.dat", writers::EncodeResourceIndex({{"a/", "t/", "", ""}}, {{"m/", "M"}})}});
    mkdata::CheckFacts facts;
    facts.waypointPaths["graphics.dat/a/waypoint.dat"] = c.paths;
    facts.levels = 1;
    facts.models = 1;
    ASSERT_TRUE(mkdata::WriteLoose(set, dir.string()));
    ASSERT_TRUE(mkdata::WriteArchives(set, dir.string()));
    ExpectCheck(set, dir.string(), facts, c.named);
  }
}

#include <algorithm>
#include <climits>
#include <memory>

#include "engine/font.h"
#include "engine/texture.h"
#include "platform/image.h"

namespace {

// Columns [first, last) of each mark a printed line shows: runs of columns
// holding a pixel at least half bright. The line is printed as the screens
// print it: each glyph's atlas cell stretched over its quad and blended over
// the glyphs before.
struct Mark {
  int first, last;
};
std::vector<Mark> PrintedMarks(Font& font, const char* text) {
  const int width = int(font.TextWidth(text)) + 8, height = font.lineHeight;
  std::vector<float> bright(std::size_t(width) * std::size_t(height), 0.0f);  // luminance over black
  const float side = float(font.atlas->width);
  int x = 0;
  for (const char* c = text; *c != 0; ++c) {
    const GlyphRecord& g = font.glyphs[static_cast<unsigned char>(*c)];
    std::unique_ptr<Image> cut(font.atlas->Crop(Rect(int(g.topLeft.u * side), int(g.topLeft.v * side),
                                                     int(g.bottomRight.u * side), int(g.bottomRight.v * side))));
    if (cut == nullptr) return {};
    cut->Resize(g.width, height);
    cut->ConvertTo(IMG_ARGB8888);
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < g.width && x + col < width; ++col) {
        const std::uint8_t* p = cut->pixels + std::ptrdiff_t(row) * cut->pitch + 4 * col;
        const float a = float(p[3]) / 255, lum = (0.299f * p[2] + 0.587f * p[1] + 0.114f * p[0]) / 255;
        float& d = bright[std::size_t(row) * std::size_t(width) + std::size_t(x + col)];
        d = lum * a + d * (1 - a);
      }
    x += g.width + font.spacing;
  }
  std::vector<Mark> marks;
  bool in = false;
  for (int col = 0; col < width; ++col) {
    bool lit = false;
    for (int row = 0; row < height; ++row) lit = lit || bright[std::size_t(row) * std::size_t(width) + std::size_t(col)] >= 0.5f;
    if (lit && !in) marks.push_back({col, col});
    in = lit;
    if (in) marks.back().last = col + 1;
  }
  return marks;
}

// The kit's font picture written to the scratch directory and made as the
// game makes it, at space width 4 and spacing -3; null when not ready.
std::unique_ptr<Font> KitFont(const ScratchDir& scratch, const char* picture, const std::string& glyphs) {
  mkdata::FontFiles fonts;
  if (!mkdata::MakeFonts(fonts)) return nullptr;
  mkdata::DataSet set;
  set.AddLoose(fonts.loose);
  if (!mkdata::WriteLoose(set, scratch.Path())) return nullptr;
  auto font = std::make_unique<Font>((scratch.Path() + "/" + picture).c_str(), glyphs.c_str(), 4, -3);
  if (font->NotReady() != 0) return nullptr;
  return font;
}

}  // namespace

// The settings screen draws each setting as ten marks of menu font 2, a
// filled "I" or an empty "|" each: they must read as ten marks apart.
TEST(DataKitFonts, MenuFontTwoPrintsTheSettingBarsAsTenMarks) {
  ScratchDir scratch;
  const std::unique_ptr<Font> made = KitFont(scratch, "data/menu/font2.tga", mkdata::MenuFont2Glyphs());
  ASSERT_NE(made, nullptr);
  Font& font = *made;
  EXPECT_GT(font.TextWidth("||||||||||"), 40.0f);
  // A filled mark is a broader bar than an empty one.
  int emptyWidth = 0, filledWidth = INT_MAX;
  for (const char* bar : {"||||||||||", "IIIII|||||", "IIIIIIIIII", "I|I|I|I|I|"}) {
    const std::vector<Mark> marks = PrintedMarks(font, bar);
    ASSERT_EQ(marks.size(), 10u) << bar;
    for (std::size_t i = 0; i < marks.size(); ++i) {
      const int width = marks[i].last - marks[i].first;
      if (bar[i] == 'I') filledWidth = std::min(filledWidth, width);
      else emptyWidth = std::max(emptyWidth, width);
    }
  }
  EXPECT_GT(filledWidth, emptyWidth);
}

#include "game/hud/name_tags.h"
#include "game/records/builtin_catalogues.h"
#include "host/text1251.h"

// The in-game font: rows of its narrow glyphs print as separate marks, and
// the widest names a match shows (fifteen of its widest letter, as typed
// names and peers' names may be, and every built-in nickname) fit the name
// tag band they are centred in.
TEST(DataKitFonts, GameFontKeepsGlyphsApartAndNamesInsideTheirTags) {
  ScratchDir scratch;
  const std::string glyphs = mkdata::GameFontGlyphs();
  const std::unique_ptr<Font> made = KitFont(scratch, "data/game/font2.tga", glyphs);
  ASSERT_NE(made, nullptr);
  Font& font = *made;
  for (const char* row : {"..........", ",,,,,,,,,,", "::::::::::", "!!!!!!!!!!", "1111111111", "----------"})
    EXPECT_EQ(PrintedMarks(font, row).size(), 10u) << row;

  constexpr int kLongestTypedName = 15;
  std::string widest;
  for (char c : glyphs)
    if (widest.empty() || font.TextWidth(std::string(1, c).c_str()) > font.TextWidth(widest.c_str()))
      widest = std::string(1, c);
  std::vector<std::string> names = {std::string(kLongestTypedName, widest[0]), W1251F("ПРЕЗИДЕНТ")};
  for (int i = 0; i < kBuiltInPlayerCount; ++i) names.push_back(BuiltInPlayers()[i].nickname);
  for (const std::string& name : names) EXPECT_LE(font.TextWidth(name.c_str()), float(kNameTagSide)) << name;
}
