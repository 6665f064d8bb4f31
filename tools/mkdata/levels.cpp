#include "tools/mkdata/levels.h"

#include <cmath>
#include <map>
#include <set>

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

  // Ground plans of everything a player can walk into, in file x-y.
  struct Footprint {
    float x0, y0, x1, y1;
  };
  void Obstacle(float x0, float y0, float x1, float y1) {
    obstacles_.push_back({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
  }
  // A solid box: drawn and kept as an obstacle.
  void Block(const std::string& object, const Float3& lo, const Float3& hi, const std::string& material,
             float repeat) {
    const int from = Object(object).FaceCount();
    Object(object).Box(lo, hi, material, repeat);
    Obstacle(lo[0], lo[1], hi[0], hi[1]);
    Solid(Scale(Add(lo, hi), 0.5f), object, from);
  }
  // True when a point (with a margin) stands clear of every obstacle.
  bool Clear(float x, float y, float margin) const {
    for (const Footprint& f : obstacles_)
      if (x > f.x0 - margin && x < f.x1 + margin && y > f.y0 - margin && y < f.y1 + margin) return false;
    return true;
  }
  bool ClearSegment(float x0, float y0, float x1, float y1, float margin) const {
    for (int i = 0; i <= 32; ++i) {
      float t = float(i) / 32;
      if (!Clear(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, margin)) return false;
    }
    return true;
  }
  float Height(float x, float y) const { return height_ ? height_(x, y) : 0.0f; }

  // Ground of tiles over [-half, half]^2 following the height function.
  void Ground(const std::string& material, float half, int tiles, float repeat) {
    groundHalf_ = half;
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
    const int from = Object("crates").FaceCount();
    Object("crates").Box({x - size / 2, y - size / 2, z - 2}, {x + size / 2, y + size / 2, z + size}, "crate", size);
    Solid({x, y, z + size / 2 - 1}, "crates", from);
    Obstacle(x - size / 2, y - size / 2, x + size / 2, y + size / 2);
  }
  void Wall(float x0, float y0, float x1, float y1, float height, float thick, const std::string& m) {
    float z = std::min(Height(x0, y0), Height(x1, y1));
    Block("walls", {std::min(x0, x1) - thick / 2, std::min(y0, y1) - thick / 2, z - 10},
          {std::max(x0, x1) + thick / 2, std::max(y0, y1) + thick / 2, z + height}, m, 100);
  }
  void Tree(float x, float y, float height, bool round) {
    float z = Height(x, y) - 5;
    Object("trees").Cylinder({x, y, z}, 6, 4, height * 0.5f + 5, 6, "bark", false, 60);
    const float reach = round ? height * 0.3f : height * 0.28f;  // the crown
    Obstacle(x - reach, y - reach, x + reach, y + reach);
    MeshBuilder& crown = Object("crowns");
    const int from = crown.FaceCount();
    if (round) {
      crown.Sphere({x, y, z + height * 0.65f}, {height * 0.3f, height * 0.3f, height * 0.35f}, 5, 8, "leaves");
      Solid({x, y, z + height * 0.65f}, "crowns", from);
    } else {
      crown.Cylinder({x, y, z + height * 0.3f}, height * 0.28f, 0, height * 0.75f, 8, "leaves", true, 80);
      Solid({x, y, z + height * 0.45f}, "crowns", from);
    }
  }
  // A house: a box of walls under a pitched roof along x, whose gable ends
  // close the roof over the walls' short sides.
  void House(float x, float y, float w, float d, float h, float yaw, const std::string& wall) {
    float z = Height(x, y);
    MeshBuilder& hb = Object("houses");
    int from = hb.VertexCount();
    const int houseFaces = hb.FaceCount();
    hb.Box({-w / 2, -d / 2, z - 20}, {w / 2, d / 2, z + h}, wall, 100);
    MeshBuilder& rb = Object("roofs");
    int rfrom = rb.VertexCount();
    const int roofFaces = rb.FaceCount();
    const float ridge = h + d * 0.45f;
    rb.Quad({-w / 2 - 6, -d / 2 - 6, z + h}, {w / 2 + 6, -d / 2 - 6, z + h}, {w / 2 + 6, 0, z + ridge},
            {-w / 2 - 6, 0, z + ridge}, "roof", 60);
    rb.Quad({w / 2 + 6, d / 2 + 6, z + h}, {-w / 2 - 6, d / 2 + 6, z + h}, {-w / 2 - 6, 0, z + ridge},
            {w / 2 + 6, 0, z + ridge}, "roof", 60);
    int a = rb.Vertex({-w / 2, -d / 2, z + h}, 0, 1), b = rb.Vertex({-w / 2, d / 2, z + h}, 1, 1),
        c = rb.Vertex({-w / 2, 0, z + ridge}, 0.5f, 0);
    rb.Triangle(b, a, c, wall);  // faces -x
    int e = rb.Vertex({w / 2, d / 2, z + h}, 0, 1), f = rb.Vertex({w / 2, -d / 2, z + h}, 1, 1),
        g = rb.Vertex({w / 2, 0, z + ridge}, 0.5f, 0);
    rb.Triangle(f, e, g, wall);  // faces +x
    hb.Transform(from, {0, 0, 0}, yaw, {x, y, 0});
    rb.Transform(rfrom, {0, 0, 0}, yaw, {x, y, 0});
    Solid({x, y, z + h / 2}, "houses", houseFaces);
    Solid({x, y, z + h + (ridge - h) * 0.3f}, "roofs", roofFaces);
    // The turned plan's bounding box, eaves included.
    const float cy = std::fabs(std::cos(yaw)), sy = std::fabs(std::sin(yaw));
    const float hx = (w / 2 + 6) * cy + (d / 2 + 6) * sy, hy = (w / 2 + 6) * sy + (d / 2 + 6) * cy;
    Obstacle(x - hx, y - hy, x + hx, y + hy);
  }
  void RampUp(float x0, float y0, float x1, float y1, float top) {
    float z = Height(x0, y0);
    const int from = Object("ramps").FaceCount();
    Object("ramps").Ramp({x0, y0, z}, {x1, y1, z + top}, "planks", 80);
    Solid({x0 + (x1 - x0) * 0.6f, (y0 + y1) / 2, z + top * 0.25f}, "ramps", from);
    Block("ramps", {x1, y0, z - 10}, {x1 + 120, y1, z + top}, "planks", 80);
    Obstacle(x0, y0, x1, y1);  // bots keep off the slope
  }

  // Points in file coordinates; stored in engine coordinates on the ground.
  writers::Point3 OnGround(float x, float y) const { return ToEngine({x, y, Height(x, y)}); }

  void Spawns(const std::vector<std::array<float, 2>>& blue, const std::vector<std::array<float, 2>>& red,
              const std::vector<std::array<float, 2>>& ffa, std::array<float, 2> blueBase,
              std::array<float, 2> redBase, writers::LevelSettings& s) {
    for (int i = 0; i < 4; ++i) s.teamSpawns[std::size_t(i)] = OnGround(blue[std::size_t(i)][0], blue[std::size_t(i)][1]);
    for (int i = 0; i < 4; ++i) s.teamSpawns[std::size_t(4 + i)] = OnGround(red[std::size_t(i)][0], red[std::size_t(i)][1]);
    for (int i = 0; i < 8; ++i) s.ffaSpawns[std::size_t(i)] = OnGround(ffa[std::size_t(i)][0], ffa[std::size_t(i)][1]);
    s.flagBases[0] = OnGround(blueBase[0], blueBase[1]);
    s.flagBases[1] = OnGround(redBase[0], redBase[1]);
    bases_ = {blueBase, redBase};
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

  // Bot paths over an n x n grid of nodes on [-half, half]^2: every edge
  // between neighbouring nodes that stands clear of the obstacles (the
  // largest connected part, so no bot is stranded on an island), one path an
  // edge, so path ends meet at the nodes; besides them, the straight runs of
  // those edges along each row and column, so a bot that takes one crosses
  // the arena to its end and back; and a short path from the nearest node to
  // each flag base.
  std::vector<writers::WaypointPathData> Network(float half, int n, float margin = 26) const {
    constexpr std::size_t kMaxPaths = 128;  // what a bot path file holds
    auto at = [&](int i) { return -half + 2 * half * float(i) / float(n - 1); };
    struct Edge {
      int a, b;  // node numbers j * n + i
    };
    std::vector<Edge> edges;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        float x = at(i), y = at(j);
        if (!Clear(x, y, margin)) continue;
        if (i + 1 < n && Clear(at(i + 1), y, margin) && ClearSegment(x, y, at(i + 1), y, margin))
          edges.push_back({j * n + i, j * n + i + 1});
        if (j + 1 < n && Clear(x, at(j + 1), margin) && ClearSegment(x, y, x, at(j + 1), margin))
          edges.push_back({j * n + i, (j + 1) * n + i});
      }
    std::vector<int> group(std::size_t(n * n));
    for (std::size_t k = 0; k < group.size(); ++k) group[k] = int(k);
    auto root = [&](int k) {
      while (group[std::size_t(k)] != k) k = group[std::size_t(k)];
      return k;
    };
    for (const Edge& e : edges) group[std::size_t(root(e.a))] = root(e.b);
    std::map<int, int> size;
    for (const Edge& e : edges) ++size[root(e.a)];
    int best = -1, bestSize = 0;
    for (const auto& [g, count] : size)
      if (count > bestSize) best = g, bestSize = count;
    std::set<std::pair<int, int>> kept;
    for (const Edge& e : edges)
      if (root(e.a) == best) kept.insert({e.a, e.b});
    std::vector<writers::WaypointPathData> paths;
    std::vector<int> ends;
    for (const auto& [a, b] : kept) {
      paths.push_back(Path({{at(a % n), at(a / n)}, {at(b % n), at(b / n)}}));
      ends.push_back(a);
      ends.push_back(b);
    }
    // Runs of kept edges longer than one: along each row (step 1) and each column (step n).
    auto runs = [&](int first, int along, int across) {
      for (int line = 0; line < n; ++line) {
        int start = -1;
        for (int k = 0; k < n; ++k) {
          const int node = first + line * across + k * along;
          const bool next = k + 1 < n && kept.count({node, node + along}) != 0;
          if (next && start < 0) start = node;
          if (!next && start >= 0) {
            if (node - start > along)
              paths.push_back(Path({{at(start % n), at(start / n)}, {at(node % n), at(node / n)}}));
            start = -1;
          }
        }
      }
    };
    runs(0, 1, n);  // rows
    runs(0, n, 1);  // columns
    if (paths.size() > kMaxPaths - bases_.size()) paths.resize(kMaxPaths - bases_.size());
    for (const std::array<float, 2>& base : bases_) {
      if (paths.size() >= kMaxPaths) break;
      int nearest = -1;
      float bestDistance = 1e30f;
      for (int node : ends) {
        const float dx = at(node % n) - base[0], dy = at(node / n) - base[1];
        const float d = dx * dx + dy * dy;
        if (d < bestDistance && ClearSegment(at(node % n), at(node / n), base[0], base[1], margin * 0.5f))
          bestDistance = d, nearest = node;
      }
      if (nearest >= 0 && bestDistance > 1.0f)
        paths.push_back(Path({{at(nearest % n), at(nearest / n)}, base}));
    }
    return paths;
  }

  // Moves the builders into the arena's scene with the materials they use.
  // Notes a closed solid: the faces the object got since `fromFace`.
  void Solid(const Float3& point, const std::string& object, int fromFace) {
    solids_.push_back({point, object, fromFace, Object(object).FaceCount()});
  }

  void Finish(Arena& arena, const std::string& textureDirectory, std::uint32_t seed) {
    arena.solids = solids_;
    for (const Footprint& f : obstacles_) arena.obstacles.push_back({f.x0, f.y0, f.x1, f.y1});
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
    // The sun's light is baked into the level; players are lit only by the
    // level's lights and a faint ambient. Fill lights on a grid over the
    // ground reach every player: the map cuts each light's range to 0.4 to
    // 1.0 of what is written and halves its colour.
    for (int j = -1; j <= 1; ++j)
      for (int i = -1; i <= 1; ++i) {
        writers::Light3ds fill;
        fill.name = "fill";
        fill.name += char('1' + (j + 1) * 3 + i + 1);
        const float x = kFillSpread * groundHalf_ * float(i), y = kFillSpread * groundHalf_ * float(j);
        fill.position = {x, y, Height(x, y) + kFillHeight};
        fill.color = {1.0f, 0.97f, 0.92f};
        fill.writeRanges = true;
        fill.innerRange = 400;
        fill.outerRange = kFillRange;
        arena.scene.lights.push_back(fill);
      }
  }

 private:
  static constexpr float kFillSpread = 0.6f, kFillHeight = 120.0f, kFillRange = 1500.0f;
  float (*height_)(float, float);
  float groundHalf_ = 500;
  std::map<std::string, MeshBuilder> objects_;
  std::vector<Footprint> obstacles_;
  std::vector<Arena::Solid> solids_;
  std::vector<std::array<float, 2>> bases_;  // the flag bases, for the bots' paths to them
};

float Flat(float, float) { return 0.0f; }
float Hill(float x, float y) {
  float r2 = (x * x + y * y) / (420.0f * 420.0f);
  return 140.0f * std::exp(-r2 * 1.6f);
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
    b.Block("pillboxes", {s * 420 - 60, -60, -5}, {s * 420 + 60, 60, 70}, "concrete", 100);
    for (int i = 0; i < 5; ++i) b.Crate(s * (130 + 50 * float(i)), s * 420, 40);
  }
  b.Wall(-30, 250, -30, 380, 70, 30, "brick");
  b.RampUp(-250, -120, -130, -40, 60);
  b.Spawns({{-600, -600}, {-560, -600}, {-600, -560}, {-560, -560}}, {{600, 600}, {560, 600}, {600, 560}, {560, 560}},
           {{-600, 0}, {600, 0}, {0, -600}, {0, 600}, {-300, -300}, {300, 300}, {-300, 300}, {300, -300}},
           {-620, -620}, {620, 620}, a.settings);
  a.paths = b.Network(560, 6);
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
  // Round trees fill the middles of the cells between the bots' walks (every 230).
  for (float x : {-345.0f, -115.0f, 115.0f, 345.0f})
    for (float y : {-345.0f, -115.0f, 115.0f, 345.0f}) {
      if (x == 115.0f && y == 345.0f) continue;  // the crates' clearing
      b.Tree(x + rng.Signed() * 12, y + rng.Signed() * 12, 110 + 40 * rng.Uniform(), true);
    }
  for (int i = 0; i < 3; ++i) b.Crate(75 + 40 * float(i), 345, 30);
  b.Spawns({{-500, -500}, {-460, -500}, {-500, -460}, {-460, -460}}, {{500, 500}, {460, 500}, {500, 460}, {460, 460}},
           {{-460, 0}, {460, 0}, {0, -460}, {0, 460}, {-200, -200}, {200, 200}, {-200, 200}, {200, -200}},
           {-520, -520}, {520, 520}, a.settings);
  a.paths = b.Network(460, 5);
  b.Finish(a, a.textureDirectory, 2000);
  return a;
}

Arena Irish() {  // an Irish forest: a ring of tall conifers, firs between the walks, rocks
  Arena a;
  a.directory = "irish/";
  a.textureDirectory = "levels/irish/";
  ArenaBuilder b(Flat);
  b.Ground("grass", 650, 10, 120);
  b.Boundary("rock", 650, 200);
  for (int i = 0; i < 40; ++i) {
    float ang = 2 * kPi * float(i) / 40, r = 610 - 12 * float(i % 3);
    b.Tree(std::cos(ang) * r, std::sin(ang) * r, 200, false);
  }
  // Firs stand in the middles of the cells of the bots' walks (lines every 240).
  Noise rng(4004);
  for (float x : {-240.0f, 0.0f, 240.0f})
    for (float y : {-240.0f, 0.0f, 240.0f}) {
      if (x == 0 && y == 0) {
        b.Block("rocks", {-40, -30, -5}, {40, 30, 35}, "rock", 80);
        continue;
      }
      b.Tree(x + rng.Signed() * 10, y + rng.Signed() * 10, 140 + 20 * rng.Uniform(), false);
    }
  b.Spawns({{-360, -320}, {-320, -360}, {-360, -280}, {-280, -360}}, {{360, 320}, {320, 360}, {360, 280}, {280, 360}},
           {{-120, -120}, {120, 120}, {-120, 120}, {120, -120}, {-360, 0}, {360, 0}, {0, -360}, {0, 360}},
           {-320, -320}, {320, 320}, a.settings);
  a.paths = b.Network(360, 4);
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
  for (int i = 0; i < 4; ++i)  // firs along the fence, outside the walks
    for (float t : {-0.5f, 0.5f}) {
      float along = t * 700;
      float x = i == 0 ? along : i == 1 ? 770 : i == 2 ? along : -770;
      float y = i == 0 ? 770 : i == 1 ? along : i == 2 ? -770 : along;
      b.Tree(x, y, 170, false);
    }
  b.Crate(0, 60, 40);
  b.Crate(50, 60, 40);
  b.Spawns({{-650, -650}, {-610, -650}, {-650, -610}, {-610, -610}}, {{650, 650}, {610, 650}, {650, 610}, {610, 610}},
           {{-600, 0}, {600, 0}, {0, -600}, {0, 600}, {-150, -150}, {150, 150}, {-150, 150}, {150, -150}},
           {-680, -680}, {680, 680}, a.settings);
  a.paths = b.Network(600, 6);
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
  a.paths = b.Network(620, 7);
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
