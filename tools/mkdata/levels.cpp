#include "tools/mkdata/levels.h"

#include <cmath>
#include <map>

#include "host/text1251.h"
#include "tools/mkdata/bodies.h"
#include "tools/mkdata/mesh_builder.h"
#include "tools/mkdata/pictures.h"
#include "tools/mkdata/synth.h"
#include "tools/mkdata/textures.h"

namespace mkdata {
namespace {

constexpr float kPi = 3.14159265f;

struct TextureUse {
  const char* material;
  const char* file;
  Surface surface;
  std::uint32_t colour;
};

// Every surface an arena can use: material name, texture file, generator.
constexpr TextureUse kTextures[] = {
    {"grass", "grass.jpg", Surface::Grass, 0xFFFFFF},       {"darkgrass", "darkgrass.jpg", Surface::DarkGrass, 0xFFFFFF},
    {"earth", "earth.jpg", Surface::Earth, 0xFFFFFF},       {"concrete", "concrete.jpg", Surface::Concrete, 0xFFFFFF},
    {"brick", "brick.jpg", Surface::Brick, 0xFFFFFF},       {"planks", "planks.jpg", Surface::Planks, 0xFFFFFF},
    {"bark", "bark.jpg", Surface::Bark, 0xFFFFFF},          {"leaves", "leaves.jpg", Surface::Leaves, 0xFFFFFF},
    {"roof", "roof.jpg", Surface::RoofTiles, 0xFFFFFF},     {"plaster", "plaster.jpg", Surface::Plaster, 0xFFFFFF},
    {"asphalt", "asphalt.jpg", Surface::Asphalt, 0xFFFFFF}, {"metal", "metal.jpg", Surface::Metal, 0xFFFFFF},
    {"rock", "rock.jpg", Surface::Rock, 0xFFFFFF},          {"crate", "crate.jpg", Surface::Crate, 0xFFFFFF},
};

// Builds one arena: objects by name, then the settings and paths.
class ArenaBuilder {
 public:
  explicit ArenaBuilder(float (*height)(float, float)) : height_(height) {}

  MeshBuilder& Object(const std::string& name) { return objects_[name]; }
  float Height(float x, float y) const { return height_ ? height_(x, y) : 0.0f; }

  // Ground of tiles over [-half, half]^2 following the height function.
  void Ground(const std::string& material, float half, int tiles, float repeat) {
    MeshBuilder& g = Object("ground");
    const float step = 2 * half / float(tiles);
    for (int j = 0; j < tiles; ++j)
      for (int i = 0; i < tiles; ++i) {
        float x0 = -half + step * float(i), y0 = -half + step * float(j), x1 = x0 + step, y1 = y0 + step;
        g.Quad({x0, y0, Height(x0, y0)}, {x1, y0, Height(x1, y0)}, {x1, y1, Height(x1, y1)},
               {x0, y1, Height(x0, y1)}, material, repeat);
      }
  }
  // Walls round the arena, facing inward.
  void Boundary(const std::string& material, float half, float height) {
    Object("boundary").Box({-half, -half, -40}, {half, half, height}, material, 120, true, 1 | 2 | 4 | 8);
  }
  void Crate(float x, float y, float size) {
    float z = Height(x, y);
    Object("crates").Box({x - size / 2, y - size / 2, z - 2}, {x + size / 2, y + size / 2, z + size}, "crate", size);
  }
  void Wall(float x0, float y0, float x1, float y1, float height, float thick, const std::string& m) {
    float z = std::min(Height(x0, y0), Height(x1, y1));
    Object("walls").Box({std::min(x0, x1) - thick / 2, std::min(y0, y1) - thick / 2, z - 10},
                        {std::max(x0, x1) + thick / 2, std::max(y0, y1) + thick / 2, z + height}, m, 100);
  }
  void Tree(float x, float y, float height, bool round) {
    float z = Height(x, y) - 5;
    Object("trees").Cylinder({x, y, z}, 6, 4, height * 0.5f + 5, 6, "bark", false, 60);
    MeshBuilder& crown = Object("crowns");
    if (round)
      crown.Sphere({x, y, z + height * 0.65f}, {height * 0.3f, height * 0.3f, height * 0.35f}, 5, 8, "leaves");
    else
      crown.Cylinder({x, y, z + height * 0.3f}, height * 0.28f, 0, height * 0.75f, 8, "leaves", true, 80);
  }
  // A house: walls, a pitched roof along x, a door-sized dark slot on its front.
  void House(float x, float y, float w, float d, float h, float yaw, const std::string& wall) {
    float z = Height(x, y);
    MeshBuilder& hb = Object("houses");
    int from = hb.VertexCount();
    hb.Box({-w / 2, -d / 2, z - 20}, {w / 2, d / 2, z + h}, wall, 100);
    MeshBuilder& rb = Object("roofs");
    int rfrom = rb.VertexCount();
    const float ridge = h + d * 0.45f;
    rb.Quad({-w / 2 - 6, -d / 2 - 6, z + h}, {w / 2 + 6, -d / 2 - 6, z + h}, {w / 2 + 6, 0, z + ridge},
            {-w / 2 - 6, 0, z + ridge}, "roof", 60);
    rb.Quad({w / 2 + 6, d / 2 + 6, z + h}, {-w / 2 - 6, d / 2 + 6, z + h}, {-w / 2 - 6, 0, z + ridge},
            {w / 2 + 6, 0, z + ridge}, "roof", 60);
    int a = rb.Vertex({-w / 2, -d / 2, z + h}, 0, 1), b = rb.Vertex({-w / 2, d / 2, z + h}, 1, 1),
        c = rb.Vertex({-w / 2, 0, z + ridge}, 0.5f, 0);
    rb.Triangle(a, b, c, wall);
    int e = rb.Vertex({w / 2, d / 2, z + h}, 0, 1), f = rb.Vertex({w / 2, -d / 2, z + h}, 1, 1),
        g = rb.Vertex({w / 2, 0, z + ridge}, 0.5f, 0);
    rb.Triangle(e, f, g, wall);
    hb.Transform(from, {0, 0, 0}, yaw, {x, y, 0});
    rb.Transform(rfrom, {0, 0, 0}, yaw, {x, y, 0});
  }
  void RampUp(float x0, float y0, float x1, float y1, float top) {
    float z = Height(x0, y0);
    Object("ramps").Ramp({x0, y0, z}, {x1, y1, z + top}, "planks", 80);
    Object("ramps").Box({x1, y0, z - 10}, {x1 + 120, y1, z + top}, "planks", 80);
  }

  // Points in file coordinates; stored in engine coordinates on the ground.
  writers::Point3 OnGround(float x, float y) const { return ToEngine({x, y, Height(x, y)}); }

  void Spawns(const std::vector<std::array<float, 2>>& blue, const std::vector<std::array<float, 2>>& red,
              const std::vector<std::array<float, 2>>& ffa, std::array<float, 2> blueBase,
              std::array<float, 2> redBase, writers::LevelSettings& s) const {
    for (int i = 0; i < 4; ++i) s.teamSpawns[std::size_t(i)] = OnGround(blue[std::size_t(i)][0], blue[std::size_t(i)][1]);
    for (int i = 0; i < 4; ++i) s.teamSpawns[std::size_t(4 + i)] = OnGround(red[std::size_t(i)][0], red[std::size_t(i)][1]);
    for (int i = 0; i < 8; ++i) s.ffaSpawns[std::size_t(i)] = OnGround(ffa[std::size_t(i)][0], ffa[std::size_t(i)][1]);
    s.flagBases[0] = OnGround(blueBase[0], blueBase[1]);
    s.flagBases[1] = OnGround(redBase[0], redBase[1]);
  }

  // A path through file points, resampled every `step` units, each point on
  // the ground under it.
  writers::WaypointPathData Path(const std::vector<std::array<float, 2>>& pts, float step = 60) const {
    writers::WaypointPathData path;
    std::vector<std::array<float, 2>> dense;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      float dx = pts[i + 1][0] - pts[i][0], dy = pts[i + 1][1] - pts[i][1];
      int n = std::max(1, int(std::sqrt(dx * dx + dy * dy) / step));
      for (int k = 0; k < n; ++k) dense.push_back({pts[i][0] + dx * float(k) / float(n), pts[i][1] + dy * float(k) / float(n)});
    }
    dense.push_back(pts.back());
    if (dense.size() > 64) dense.resize(64);
    for (const auto& p : dense) path.points.push_back(OnGround(p[0], p[1]));
    return path;
  }

  // Moves the builders into the arena's scene with the materials they use.
  void Finish(Arena& arena, const std::string& textureDirectory, std::uint32_t seed) {
    std::map<std::string, bool> used;
    for (auto& [name, mb] : objects_) {
      if (mb.FaceCount() == 0) continue;
      writers::Object3ds o = mb.ToObject(name);
      for (const auto& g : o.groups) used[g.material] = true;
      arena.scene.objects.push_back(std::move(o));
    }
    for (const TextureUse& t : kTextures) {
      if (!used.count(t.material)) continue;
      arena.scene.materials.push_back(Material(t.material, t.colour, t.file));
      arena.textures.push_back({textureDirectory + t.file, Jpeg(MakeSurface(t.surface, seed++), 88)});
    }
    // A sun-coloured light over the middle of the arena.
    writers::Light3ds sun;
    sun.name = "sun";
    sun.position = {200, -300, 900};
    sun.color = {1.0f, 0.95f, 0.85f};
    sun.writeRanges = true;
    sun.innerRange = 800;
    sun.outerRange = 2500;
    arena.scene.lights.push_back(sun);
  }

 private:
  float (*height_)(float, float);
  std::map<std::string, MeshBuilder> objects_;
};

float Flat(float, float) { return 0.0f; }
float Hill(float x, float y) {
  float r2 = (x * x + y * y) / (420.0f * 420.0f);
  return 140.0f * std::exp(-r2 * 1.6f);
}

// Four corner-to-corner paths round a square of half size h, plus two
// crossings through the middle: every end meets another within reach.
std::vector<writers::WaypointPathData> SquarePaths(const ArenaBuilder& b, float h) {
  return {b.Path({{-h, -h}, {h, -h}}), b.Path({{h, -h}, {h, h}}), b.Path({{h, h}, {-h, h}}),
          b.Path({{-h, h}, {-h, -h}}), b.Path({{-h, -h}, {-h * 0.1f, -h * 0.1f}, {h, h}}),
          b.Path({{h, -h}, {h * 0.1f, -h * 0.1f}, {-h, h}})};
}

Arena Bunker() {  // a concrete bunker yard: walls, pillboxes, sandbag crates
  Arena a;
  a.directory = "bunker/";
  a.textureDirectory = "levels/bunker/";
  ArenaBuilder b(Flat);
  b.Ground("concrete", 700, 10, 140);
  b.Boundary("concrete", 700, 160);
  for (float s : {-1.0f, 1.0f}) {
    b.Wall(-250, s * 200, 250, s * 200, 90, 24, "concrete");
    b.Object("pillboxes").Box({s * 420 - 60, -60, -5}, {s * 420 + 60, 60, 70}, "concrete", 100);
    for (int i = 0; i < 5; ++i) b.Crate(s * (150 + 60 * float(i)), s * 420, 40);
  }
  b.Wall(-30, -120, -30, 120, 70, 30, "brick");
  b.RampUp(-520, 300, -400, 380, 60);
  b.Spawns({{-600, -600}, {-560, -600}, {-600, -560}, {-560, -560}}, {{600, 600}, {560, 600}, {600, 560}, {560, 560}},
           {{-600, 0}, {600, 0}, {0, -600}, {0, 600}, {-300, -300}, {300, 300}, {-300, 300}, {300, -300}},
           {-620, -620}, {620, 620}, a.settings);
  a.paths = SquarePaths(b, 560);
  b.Finish(a, a.textureDirectory, 1000);
  return a;
}

Arena Gloomy() {  // a dark park: dark grass, round trees, paths of earth
  Arena a;
  a.directory = "gloomy/";
  a.textureDirectory = "levels/gloomy/";
  ArenaBuilder b(Flat);
  b.Ground("darkgrass", 600, 10, 120);
  b.Boundary("brick", 600, 120);
  Noise rng(2002);
  for (int i = 0; i < 70; ++i) {
    float x = rng.Signed() * 520, y = rng.Signed() * 520;
    if (std::fabs(std::fabs(x) - 460) < 60 || std::fabs(std::fabs(y) - 460) < 60 || std::fabs(x - y) < 80 || std::fabs(x + y) < 80)
      continue;  // keep the walks and the paths clear
    b.Tree(x, y, 110 + 40 * rng.Uniform(), true);
  }
  for (int i = 0; i < 4; ++i) b.Crate(-80 + 50 * float(i), 250, 36);
  b.Spawns({{-500, -500}, {-460, -500}, {-500, -460}, {-460, -460}}, {{500, 500}, {460, 500}, {500, 460}, {460, 460}},
           {{-460, 0}, {460, 0}, {0, -460}, {0, 460}, {-200, -200}, {200, 200}, {-200, 200}, {200, -200}},
           {-520, -520}, {520, 520}, a.settings);
  a.paths = SquarePaths(b, 460);
  b.Finish(a, a.textureDirectory, 2000);
  return a;
}

Arena Irish() {  // an Irish forest: a ring of tall conifers, rocks and a ruined wall
  Arena a;
  a.directory = "irish/";
  a.textureDirectory = "levels/irish/";
  ArenaBuilder b(Flat);
  b.Ground("grass", 650, 10, 120);
  b.Boundary("rock", 650, 200);
  for (int i = 0; i < 40; ++i) {
    float ang = 2 * kPi * float(i) / 40, r = 600 - 20 * float(i % 3);
    b.Tree(std::cos(ang) * r, std::sin(ang) * r, 200, false);
  }
  Noise rng(4004);
  for (int i = 0; i < 14; ++i) {
    float x = rng.Signed() * 330, y = rng.Signed() * 330;
    if (std::fabs(x) < 90 && std::fabs(y) < 90) continue;
    b.Tree(x, y, 150 + 50 * rng.Uniform(), false);
  }
  b.Wall(-200, 0, 200, 0, 60, 26, "rock");
  b.Object("rocks").Box({-60, 150, -5}, {20, 210, 35}, "rock", 80);
  b.Spawns({{-480, -480}, {-440, -480}, {-480, -440}, {-440, -440}}, {{480, 480}, {440, 480}, {480, 440}, {440, 440}},
           {{-450, 0}, {450, 0}, {0, -450}, {0, 450}, {-250, -250}, {250, 250}, {-250, 250}, {250, -250}},
           {-500, -500}, {500, 500}, a.settings);
  a.paths = SquarePaths(b, 440);
  b.Finish(a, a.textureDirectory, 4000);
  return a;
}

Arena Hilltop() {  // a mountain village: a hill with houses and a few firs
  Arena a;
  a.directory = "hilltop/";
  a.textureDirectory = "levels/hilltop/";
  a.groundHeight = Hill;
  ArenaBuilder b(Hill);
  b.Ground("grass", 850, 16, 120);
  b.Boundary("rock", 850, 300);
  const float ring = 360;
  for (int i = 0; i < 6; ++i) {
    float ang = 2 * kPi * float(i) / 6 + 0.3f;
    b.House(std::cos(ang) * ring, std::sin(ang) * ring, 110, 80, 70, ang, "plaster");
  }
  for (int i = 0; i < 10; ++i) {
    float ang = 2 * kPi * float(i) / 10;
    b.Tree(std::cos(ang) * 700, std::sin(ang) * 700, 180, false);
  }
  b.Crate(0, 60, 40);
  b.Crate(50, 60, 40);
  b.Spawns({{-650, -650}, {-610, -650}, {-650, -610}, {-610, -610}}, {{650, 650}, {610, 650}, {650, 610}, {610, 610}},
           {{-600, 0}, {600, 0}, {0, -600}, {0, 600}, {-150, -150}, {150, 150}, {-150, 150}, {150, -150}},
           {-680, -680}, {680, 680}, a.settings);
  // Paths keep to the level ground of the outer ring and the hill top.
  a.paths = {b.Path({{-600, -600}, {600, -600}}), b.Path({{600, -600}, {600, 600}}), b.Path({{600, 600}, {-600, 600}}),
             b.Path({{-600, 600}, {-600, -600}})};
  b.Finish(a, a.textureDirectory, 5000);
  return a;
}

Arena Ghetto() {  // a ghetto: asphalt streets between blocks of brick houses
  Arena a;
  a.directory = "ghetto/";
  a.textureDirectory = "levels/ghetto/";
  ArenaBuilder b(Flat);
  b.Ground("asphalt", 750, 12, 100);
  b.Boundary("brick", 750, 220);
  for (int bx = -1; bx <= 1; ++bx)
    for (int by = -1; by <= 1; ++by) {
      if (bx == 0 && by == 0) continue;  // the square in the middle
      float cx = float(bx) * 400, cy = float(by) * 400;
      b.House(cx - 60, cy, 100, 140, 120 + 30 * float((bx + by + 2) % 2), 0, (bx + by) % 2 ? "brick" : "plaster");
      b.House(cx + 70, cy + 20, 90, 100, 90, kPi / 2, "brick");
    }
  for (int i = 0; i < 6; ++i) b.Crate(-150 + 60 * float(i), -60, 34);
  b.Wall(-100, 120, 100, 120, 50, 16, "brick");
  b.Spawns({{-650, -650}, {-610, -650}, {-650, -610}, {-610, -610}}, {{650, 650}, {610, 650}, {650, 610}, {610, 610}},
           {{-650, 0}, {650, 0}, {0, -650}, {0, 650}, {-200, 0}, {200, 0}, {0, 200}, {0, -200}},
           {-680, -680}, {680, 680}, a.settings);
  a.paths = {b.Path({{-620, -620}, {620, -620}}), b.Path({{620, -620}, {620, 620}}), b.Path({{620, 620}, {-620, 620}}),
             b.Path({{-620, 620}, {-620, -620}}), b.Path({{-620, -620}, {-200, -200}, {200, -200}, {620, -620}}),
             b.Path({{620, 620}, {200, 200}, {-200, 200}, {-620, 620}})};
  b.Finish(a, a.textureDirectory, 6000);
  return a;
}

}  // namespace

std::vector<Arena> MakeArenas() { return {Hilltop(), Bunker(), Gloomy(), Ghetto(), Irish()}; }

writers::Bytes MakeResourceIndex(const std::vector<Arena>& arenas) {
  std::vector<writers::LevelRecordData> levels;
  for (const Arena& a : arenas) levels.push_back({a.directory, a.textureDirectory, "", ""});
  std::vector<writers::ModelRecordData> models = {{"models/male1/", W1251("Мужчина 1")},
                                                  {"models/male2/", W1251("Мужчина 2")},
                                                  {"models/female1/", W1251("Женщина 1")},
                                                  {"models/female2/", W1251("Женщина 2")}};
  return writers::EncodeResourceIndex(levels, models);
}

}  // namespace mkdata
