// mkdata OUTDIR: writes the program's self-made data set into OUTDIR.
#include <cstdio>
#include <string>

#include "tools/mkdata/bodies.h"
#include "tools/mkdata/data_set.h"
#include "tools/mkdata/fonts.h"
#include "tools/mkdata/levels.h"
#include "tools/mkdata/pictures.h"
#include "tools/mkdata/probes.h"
#include "tools/mkdata/props.h"
#include "tools/mkdata/self_check.h"
#include "tools/writers/bmp_writer.h"
#include "tools/mkdata/pack.h"
#include "tools/mkdata/sounds.h"
#include "tools/mkdata/sprites.h"
#include "tools/mkdata/voices.h"

// Builds the whole data set in memory first, then writes it and checks it, so a generator that
// fails ends the run before anything reaches OUTDIR. The exit code is 2 for a wrong argument
// count, 1 when voices, fonts, writing or the self-check fail, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkdata OUTDIR\n");
    return 2;
  }
  const std::string out = argv[1];
  mkdata::DataSet set;
  set.AddToArchive("sound.dat", mkdata::MakeArchiveEffects());
  set.AddToArchive("sound.dat", mkdata::MakeMusic());
  set.AddLoose(mkdata::MakeLooseEffects());
  // Filled side by side with set and handed to SelfCheck at the end. Its keys are an archive name,
  // a slash and the inner path, such as "graphics.dat/models/splot.3ds", so a renamed entry must
  // be renamed here too.
  mkdata::CheckFacts facts;
  std::vector<mkdata::NamedFile> voices;
  if (!mkdata::MakeVoices(voices)) return 1;
  set.AddLoose(std::move(voices));
  mkdata::FontFiles fonts;
  if (!mkdata::MakeFonts(fonts)) return 1;
  facts.fonts = mkdata::FontFacts();
  // The cells come from the fonts just made, matched by picture, so this has to follow MakeFonts.
  for (mkdata::FontFact& f : facts.fonts) f.cells = fonts.cells[f.picture];
  set.AddLoose(std::move(fonts.loose));
  set.AddToArchive("bitmaps.dat", std::move(fonts.bitmaps));
  set.AddToArchive("bitmaps.dat", mkdata::MakeHudSprites());
  set.AddToArchive("bitmaps.dat", mkdata::MakeMatchSprites());
  set.AddToArchive("menu.dat", mkdata::MakePointerFrames());
  set.AddToArchive("menufx.dat", {{"orvalogo/shadow.tga", mkdata::MakeLogoShadow()},
                                  {"ks3dlogo/shadow.tga", mkdata::MakeLogoShadow()}});
  set.AddLoose({{"data/mnu/publish/bs.tga", mkdata::MakeBoxBadge()}});
  // Runs on across bodies instead of starting again: the first body's skins use seeds 1 to 6, the
  // second's 7 to 12. Adding a letter or reordering the bodies therefore changes the seeds of the
  // skins that follow.
  std::uint32_t skinSeed = 1;
  for (const mkdata::BodyModel& body : mkdata::MakeBodies()) {
    const std::string model = "graphics.dat/" + body.directory + "model.3ds";
    facts.animations["graphics.dat/" + body.directory + "model.pvf"] = {model, true};
    facts.textureDirectories[model] = "graphics.dat/bitmaps/skins/";
    for (const mkdata::BodyModel::Solid& s : body.inside)
      facts.probes.insides.push_back({model, "body", s.firstFace, s.lastFace, s.point});
    // The search is for "female" because "male" is part of that word and would match both.
    const bool woman = body.directory.find("female") != std::string::npos;
    set.AddToArchive("graphics.dat",
                     {{body.directory + "model.3ds", writers::Write3ds(body.scene)},
                      {body.directory + "model.pvf", writers::EncodePvf(body.frames)}});
    // Six skins a body ("a" to "f"), each in the red, blue and neutral shirt.
    for (char letter = 'a'; letter <= 'f'; ++letter) {
      const struct { const char* name; std::uint32_t shirt; } colours[] = {
          {"red", 0xE02828}, {"blue", 0x3058E8}, {"neut", 0x98A098}};
      for (const auto& c : colours) {
        const std::string skin = body.directory + letter + c.name + ".jpg";
        mkdata::Canvas canvas = mkdata::MakeBodySkin(c.shirt, skinSeed, woman);
        // Only the "a" skins are probed, in all three colours, and from the canvas as drawn,
        // before it is encoded as JPEG.
        if (letter == 'a')
          mkdata::AddTexelProbes(facts.probes.texels, model, "body", body.mesh, canvas, "graphics.dat/" + skin, 12);
        set.AddToArchive("graphics.dat", {{skin, mkdata::Jpeg(canvas)}});
      }
      // Steps once per letter, after the colours, so the red, blue and neutral skins of one letter
      // share a seed and differ in the shirt colour passed in.
      ++skinSeed;
    }
  }
  set.AddToArchive("graphics.dat", mkdata::MakeSkies());
  set.AddToArchive("menu.dat", mkdata::MakeMenuPictures());
  set.AddToArchive("menu.dat", {{"3dicons/env.jpg", mkdata::Jpeg(mkdata::MakeEnvironmentMap())},
                                {"orvalogo/logodown.jpg", mkdata::Jpeg(mkdata::MakeCornerLogo())}});
  for (const char* dir : {"orvalogo/", "ks3dlogo/"}) {
    // The first letter tells the two directories apart: "orvalogo/" passes 11 and "ks3dlogo/"
    // passes 12.
    mkdata::Canvas tile = mkdata::MakeBackdropTile(dir[0] == 'o' ? 11 : 12);
    set.AddToArchive("menufx.dat",
                     {{std::string(dir) + "chrome.jpg", mkdata::Jpeg(mkdata::MakeEnvironmentMap())},
                      {std::string(dir) + "logodown.jpg", mkdata::Jpeg(mkdata::MakeCornerLogo())},
                      {std::string(dir) + "kestrava.bmp", writers::EncodeBmp(tile.width(), tile.height(), tile.Bgr())}});
  }
  set.AddLoose(mkdata::MakeSplash());
  // Generators given &facts.probes can add their own probes, so they must run before SelfCheck
  // reads the facts.
  set.AddToArchive("menu.dat", mkdata::MakeMenuIcons(&facts.probes));
  set.AddToArchive("menufx.dat", mkdata::MakeLogoModels());
  set.AddLoose(mkdata::MakeProductBox(&facts.probes));
  set.AddToArchive("graphics.dat", mkdata::MakeMatchModels());
  set.AddToArchive("graphics.dat", mkdata::MakeRifles(&facts.probes));
  for (const char* gun : {"models/pumpgun/", "models/co2agun/", "models/co2bgun/"})
    facts.animations[std::string("graphics.dat/") + gun + "model.pvf"] = {std::string("graphics.dat/") + gun + "model.3ds", false};
  facts.textureDirectories["graphics.dat/models/splot.3ds"] = "./";
  facts.textureDirectories["bitmaps.dat/bitmaps/bullets/plane.3ds"] = "./";
  set.AddToArchive("bitmaps.dat", mkdata::MakeSplatPlane());
  // Kept in a variable because the resource index and the level count below need the arenas again
  // after the loop.
  std::vector<mkdata::Arena> arenas = mkdata::MakeArenas();
  for (mkdata::Arena& a : arenas) {
    facts.waypointPaths["graphics.dat/" + a.directory + "waypoint.dat"] = int(a.paths.size());
    facts.textureDirectories["graphics.dat/" + a.directory + "level.3ds"] = "bitmaps.dat/" + a.textureDirectory;
    for (const mkdata::Arena::Solid& solid : a.solids)
      facts.probes.insides.push_back(
          {"graphics.dat/" + a.directory + "level.3ds", solid.object, solid.firstFace, solid.lastFace, solid.point});
    set.AddToArchive("graphics.dat", {{a.directory + "level.3ds", writers::Write3ds(a.scene)},
                                      {a.directory + "level.ldf", writers::EncodeLevelSettings(a.settings)},
                                      {a.directory + "waypoint.dat", writers::EncodeWaypoints(a.paths)}});
    // Gives up the texture list, so code after this point must not rely on a.textures; the paths
    // and the scene are used above by reference and stay.
    set.AddToArchive("bitmaps.dat", std::move(a.textures));
  }
  set.AddLoose({{"resource.dat", mkdata::MakeResourceIndex(arenas)}});
  facts.levels = int(arenas.size());
  facts.models = 4;
  // Loose files go first and the archives are skipped if that fails. Files already written stay in
  // OUTDIR after a failure.
  if (!mkdata::WriteLoose(set, out) || !mkdata::WriteArchives(set, out)) return 1;
  if (!mkdata::SelfCheck(set, out, facts)) return 1;
  // Counts only files inside archives; loose files are reported separately.
  std::size_t entries = 0;
  for (const auto& a : set.archives) entries += a.second.size();
  std::printf("mkdata: wrote %zu loose files and %zu archives (%zu entries) to %s\n",
              set.loose.size(), set.archives.size(), entries, out.c_str());
  return 0;
}
