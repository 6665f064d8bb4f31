// preview OUTDIR [DATADIR]: draws the data set through the renderer module
// into contact sheets OUTDIR/arenas.png, bodies.png, models.png, icons.png
// and fonts.png. Without DATADIR the data kit first makes the data set in
// OUTDIR/data. Runs headless when no display is set.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/font.h"
#include "engine/mesh.h"
#include "engine/model3ds/model_3ds.h"
#include "engine/render_driver.h"
#include "engine/scene/mesh_node.h"
#include "engine/texture.h"
#include "game/level/level_map.h"
#include "game/level/resource_index.h"
#include "game/media/pvf.h"
#include "host/clock.h"
#include "host/module.h"
#include "menulib/icon3d.h"
#include "menulib/icon_scene.h"
#include "tools/mkdata/fonts.h"
#include "tools/mkdata/props.h"
#include "tools/preview/contact_sheet.h"
#include "tools/preview/stage.h"

namespace {

// realpath resolves only paths that exist; for others the path comes back unchanged, still
// relative if it was so.
std::string Absolute(const std::string& path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) != nullptr ? std::string(buf) : path;
}

// Runs the data kit beside this program into dir.
bool MakeDataSet(const std::string& dir) {
  const std::string mkdata = host::ProgramDirectory() + "/mkdata";
  const pid_t pid = fork();
  if (pid == 0) {
    execl(mkdata.c_str(), mkdata.c_str(), dir.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent, and the non-zero status makes the parent return false.
    _exit(127);
  }
  int status = 0;
  // The pid test comes first because a failed fork gives -1, which waitpid would take to mean any
  // child.
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Four views per level on a sheet of four columns give each arena a row of its own.
void Arenas(preview::Stage& stage, const ResourceIndex& index, const std::string& out) {
  preview::ContactSheet sheet(4, 2);
  for (int i = 0; i < index.LevelCount(); ++i) {
    ResourceLevelRecord level;
    index.LevelRecord(&level, i);
    // File names are appended directly, so the record's directory has to end in a slash.
    const std::string dir = std::string("graphics.dat/") + level.directory;
    Map map;
    map.LoadSettings((dir + "level.ldf").c_str());
    Model3DS model((dir + "level.3ds").c_str(), (std::string("bitmaps.dat/") + level.textureDirectory).c_str());
    // Two team spawn points and two of the free-for-all ones, looking across the arena.
    for (const Vec3& spawn : {map.teamSpawns[0], map.teamSpawns[4], map.ffaSpawns[0], map.ffaSpawns[3]}) {
      // The eye stands 30 units above the spawn point and looks at the arena's vertical axis, 10
      // units below eye level, so the view tilts slightly down.
      const Vec3 eye = spawn + Vec3(0, 30, 0);
      stage.Draw(model, eye, Vec3(0, eye.y - 10, 0), 4000, 0.45f, sheet);
    }
    model.Clear();
  }
  sheet.Save(out + "/arenas.png");
}

// Poses the first mesh of each body by copying animation frames over its vertices, then draws it
// as a still. A body that fails to load is reported and leaves no cells, so the next one takes its
// place on the sheet.
void Bodies(preview::Stage& stage, const ResourceIndex& index, const std::string& out) {
  preview::ContactSheet sheet(4, 2);
  for (int i = 0; i < index.ModelCount(); ++i) {
    ResourceModelRecord record;
    index.ModelRecord(&record, i);
    const std::string dir = std::string("graphics.dat/") + record.directory;
    Model3DS model((dir + "model.3ds").c_str(), dir.c_str());
    MeshNode* body = model.MeshObjectAt(0);
    PvfModel frames;
    if (body == nullptr || body->mesh == nullptr || LoadPVF(&frames, (dir + "model.pvf").c_str(), nullptr) != 1) {
      std::fprintf(stderr, "preview: %s does not load with its animation\n", dir.c_str());
      model.Clear();
      continue;
    }
    body->mesh->Weld(0.0001f);  // as the match welds bodies before animating them
    // One skin serves all materials of the body. The materials only borrow it; this pointer owns
    // it.
    std::unique_ptr<Texture> skin(Texture::FromFile((dir + "ared.jpg").c_str(), IMG_RGB565, kTexBilinear));
    model.materials.ForEach([&](Material* m) { m->texture = skin.get(); });
    // Standing, walking, running and thrown back by a hit.
    for (int f : {40, 62, 110, 160}) {
      const Vec3* at = frames.Frame(f);
      // Each frame must hold one position for each vertex left after welding; with another count
      // the copy would run past an array or leave vertices unposed, so the body's remaining poses
      // are dropped.
      if (at == nullptr || frames.vertexCount != body->mesh->vertexCount) break;
      for (std::int32_t v = 0; v < body->mesh->vertexCount; ++v) body->mesh->vertices[v].position = at[v];
      // Normals and bounds still describe the previous pose until they are worked out again from
      // the new positions.
      body->mesh->ComputeNormals();
      body->UpdateBounds();
      // The skin was set on the materials alone, so it is uploaded here and not left to the
      // model's own texture list in Stage::Draw.
      skin->Upload(stage.Device());
      stage.Draw(model, Vec3(-30, 8, -27), Vec3(0, 0, 0), 500, 0.6f, sheet);
    }
    // Takes the borrowed skin out of the materials before the model is cleared and the skin's
    // owner goes out of scope.
    model.materials.ForEach([](Material* m) { m->texture = nullptr; });
    model.Clear();
  }
  sheet.Save(out + "/bodies.png");
}

// Runs the kit's generators only to learn which model names exist; the models themselves are
// loaded from the data set on disk, so the two need to agree.
void Models(preview::Stage& stage, const std::string& out) {
  preview::ContactSheet sheet(4, 2);
  std::vector<std::string> paths = {"data/mnu/publish/package.3ds"};
  // The generators want somewhere to put their probes; nothing here reads them.
  mkdata::Probes unused;
  // The models among the kit's files, by the archive that holds them.
  auto addModels = [&](const std::vector<mkdata::NamedFile>& files, const std::string& archive) {
    // The length test keeps size() - 4 from wrapping round on short names.
    for (const mkdata::NamedFile& f : files)
      if (f.path.size() > 4 && f.path.compare(f.path.size() - 4, 4, ".3ds") == 0) paths.push_back(archive + f.path);
  };
  addModels(mkdata::MakeRifles(&unused), "graphics.dat/");
  addModels(mkdata::MakeMenuIcons(&unused), "menu.dat/");
  addModels(mkdata::MakeLogoModels(), "menufx.dat/");
  for (const std::string& path : paths) {
    // Textures are looked for beside the model: everything up to and including the last slash, so
    // a path "menu.dat/3dicons/x.3ds" gives "menu.dat/3dicons/".
    Model3DS model(path.c_str(), path.substr(0, path.rfind('/') + 1).c_str());
    stage.DrawFramed(model, 0.6f, sheet);
    model.Clear();
  }
  sheet.Save(out + "/models.png");
}

// The menu icons as the menus draw them: chrome-mapped over env.jpg (the
// bodies without it, as their screens build them), lit by the icon light,
// at rest where they flew to, at the spin the screens first show them at.
void Icons(preview::Stage& stage, const std::string& out) {
  // One icon of a frame: size goes to StartIconMove, spin to SetSpin, and chrome decides whether
  // the icon gets the environment texture.
  struct Shown {
    const char* model;
    float size, spin;
    bool chrome;
  };
  // Each inner list becomes one frame, and the sheet below has one full-size column for each of
  // the three.
  const std::vector<std::vector<Shown>> frames = {
      {{"3dicons/start.3ds", 2, 0.2f, true}, {"3dicons/a-right.3ds", 2, 0.2f, true},
       {"3dicons/a-left.3ds", 2, 0.2f, true}, {"3dicons/x.3ds", 2, 0.2f, true},
       {"3dicons/stats.3ds", 2, 0.2f, true}, {"3dicons/research.3ds", 2, 0.2f, true},
       {"3dicons/config.3ds", 2, 0.2f, true}, {"3dicons/plus.3ds", 2, 0.2f, true},
       {"3dicons/minus.3ds", 2, 0.2f, true}},
      {{"gameicon/male1.3ds", 0.9f, 5, false}, {"gameicon/male2.3ds", 0.9f, 5, false},
       {"gameicon/female1.3ds", 0.9f, 5, false}, {"gameicon/female2.3ds", 0.9f, 5, false}},
      {{"gameicon/gunp.3ds", 2, 0.6f, true}, {"gameicon/guna.3ds", 2, 0.6f, true},
       {"gameicon/gunb.3ds", 2, 0.6f, true}, {"gameicon/bunker.3ds", 1.55f, 0.6f, true},
       {"gameicon/gloomy.3ds", 1.55f, 0.6f, true}, {"gameicon/irish.3ds", 1.55f, 0.6f, true},
       {"gameicon/hilltop.3ds", 1.55f, 0.6f, true}, {"gameicon/ghetto.3ds", 1.55f, 0.6f, true}},
  };
  preview::ContactSheet sheet(3, 1);
  // Declared outside the loop because the chrome icons of several frames share it, so it has to
  // outlive them.
  std::unique_ptr<Texture> env(Texture::FromFile("menu.dat/3dicons/env.jpg", IMG_RGB565, kTexBilinear));
  env->Upload(stage.Device());
  // Installed before the moves start, so the fly-in advances by the fixed steps below and not by
  // real time.
  host::InstallManualClock(1000);
  SetIconLight(1.0f);
  for (const std::vector<Shown>& frame : frames) {
    std::vector<std::unique_ptr<Icon3D>> icons;
    // Up to four icons share one row; more go in threes, so 8 icons fill rows of 3, 3 and 2.
    const int columns = int(frame.size()) <= 4 ? int(frame.size()) : 3;
    const int rows = (int(frame.size()) + columns - 1) / columns;
    for (std::size_t i = 0; i < frame.size(); ++i) {
      const std::string model = std::string("menu.dat/") + frame[i].model;
      const std::string dir = model.substr(0, model.rfind('/') + 1);
      icons.emplace_back(new Icon3D(model.c_str(), dir.c_str(), frame[i].chrome ? env.get() : nullptr));
      Icon3D& icon = *icons.back();
      // An icon that is not ready keeps its index, so its place stays free and the others do not
      // shift.
      if (icon.notReady != 0) continue;
      icon.Upload(stage.Device());
      icon.SetSpin(frame[i].spin);
      const int column = int(i) % columns, row = int(i) / columns;
      // Aims at the centre of the icon's grid cell: with 3 columns the x values are 640 * 1 / 6 =
      // 106, 640 * 3 / 6 = 320 and 640 * 5 / 6 = 533.
      StartIconMove(0, frame[i].size, &icon, 640 * (2 * column + 1) / (2 * columns), 480 * (2 * row + 1) / (2 * rows));
    }
    // The fly-in eases in: thirty steps of 200 ms bring every icon to rest.
    for (int step = 0; step < 30; ++step) {
      // The clock moves before the icons render, so each pass sees a new time; together the steps
      // cover six seconds.
      host::AdvanceManualClock(200);
      for (auto& icon : icons)
        if (icon->notReady == 0) icon->Render(stage.Device());
    }
    stage.DrawIconScene(sheet);
    // Releases the whole set, icons that never became ready included, while the objects still
    // exist and before the next frame's icons are made.
    for (auto& icon : icons) icon->Release(stage.Device());
  }
  // Fonts are drawn after this, without the stepped clock.
  host::RemoveManualClock();
  sheet.Save(out + "/icons.png");
}

// Shows each font printing its own glyph list, in frames of three with a shorter last one if the
// count does not divide: 7 fonts give 3, 3 and 1.
void Fonts(preview::Stage& stage, const std::string& out) {
  preview::ContactSheet sheet(1, 1);
  std::vector<std::unique_ptr<Font>> fonts;
  std::vector<Font*> shown;
  std::vector<std::string> texts;
  for (const mkdata::FontFact& f : mkdata::FontFacts()) {
    // The vector owns the fonts until the function ends. The plain pointers in shown stay good
    // when it grows, since only the owning pointers move.
    fonts.emplace_back(f.alpha.empty()
                           ? new Font(f.picture.c_str(), f.glyphs.c_str(), f.spaceWidth, f.spacing)
                           : Font::FontWithAlpha(f.picture.c_str(), f.alpha.c_str(), f.glyphs.c_str(), f.spaceWidth,
                                                 f.spacing));
    shown.push_back(fonts.back().get());
    // Stage::Print pairs fonts and texts by index, so both lists are filled and cleared together.
    texts.push_back(f.glyphs);
    if (shown.size() == 3) {  // three fonts a frame
      stage.Print(shown, texts, sheet);
      shown.clear();
      texts.clear();
    }
  }
  if (!shown.empty()) stage.Print(shown, texts, sheet);
  sheet.Save(out + "/fonts.png");
}

}  // namespace

// The order of the set-up matters: the output path is made absolute before the working directory
// changes, the data set exists before it is entered, and the video driver is chosen before the
// device opens. Returns 2 for wrong arguments and 1 when a set-up step fails.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: preview OUTDIR [DATADIR]\n");
    return 2;
  }
  // The result is ignored because the directory may well exist already. It has to come before
  // Absolute, which can resolve only what exists.
  mkdir(argv[1], 0755);
  const std::string out = Absolute(argv[1]);
  std::string data = argc == 3 ? argv[2] : out + "/data";
  if (argc == 2 && !MakeDataSet(data)) {
    std::fprintf(stderr, "preview: the data kit failed\n");
    return 1;
  }
  // Resolved only now, since the data directory may not have existed before the kit ran.
  data = Absolute(data);
  // The loaders are given relative names such as "graphics.dat/..." and "resource.dat", which
  // count from the data set's root.
  if (chdir(data.c_str()) != 0) {
    std::fprintf(stderr, "preview: cannot enter %s\n", data.c_str());
    return 1;
  }
  // A driver named by the user wins, as does a display that is present; only without both does SDL
  // draw offscreen.
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr)
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  RenderDriver driver("renderer-gl.so");
  // A module that did not load gives a null device, so both kinds of failure end in the one
  // message below.
  RenderDevice* device = driver.IsOk() ? driver.Device() : nullptr;
  if (device == nullptr || !device->Open(640, 480)) {
    std::fprintf(stderr, "preview: the renderer module does not open a device\n");
    return 1;
  }
  ResourceIndex index;
  if (index.Load("resource.dat", nullptr) != 1) {
    std::fprintf(stderr, "preview: %s has no resource index\n", data.c_str());
    return 1;
  }
  // The stage only borrows the device, which is closed below after the last sheet.
  preview::Stage stage(device);
  Arenas(stage, index, out);
  Bodies(stage, index, out);
  Models(stage, out);
  Icons(stage, out);
  Fonts(stage, out);
  device->Close();
  std::printf("preview: sheets in %s\n", out.c_str());
  return 0;
}
