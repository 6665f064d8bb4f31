#include "tools/mkdata/props.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/mkdata/bodies.h"
#include "tools/mkdata/glyph_strips.h"
#include "tools/mkdata/mesh_builder.h"
#include "tools/mkdata/pictures.h"
#include "tools/mkdata/textures.h"
#include "tools/writers/level_files_writer.h"

namespace mkdata {
namespace {

constexpr float kPi = 3.14159265f;
// Bodies as menu icons: about 200 units tall, so the information screens
// (size 0.9) show them some 170 pixels high and the creation screen's row
// of four (size 0.6) still fits side by side.
constexpr float kBodyIconScale = 4.5f;
constexpr float kBodyIconMinHeight = 180.0f;
// The screens that page through players start each one's turn at this
// spin (0.01 a unit of the animation clock, 500 units ahead); the bodies
// face the camera there.
constexpr float kBodyIconFirstSpin = 5.0f;
using Outline = std::vector<std::array<float, 2>>;

writers::Bytes OneObject(const MeshBuilder& mb, const std::string& name,
                         std::vector<writers::Material3ds> materials) {
  writers::Scene3ds scene;
  scene.materials = std::move(materials);
  scene.objects.push_back(mb.ToObject(name));
  return writers::Write3ds(scene);
}

// An outline in the x-z plane (facing -y and +y), extruded through y.
void Plate(MeshBuilder& mb, const Outline& outline, float depth, const std::string& material) {
  int from = mb.VertexCount();
  mb.Extrude(outline, -depth / 2, depth / 2, material);
  mb.Rotate(from, 0, kPi / 2);  // z (extrusion) becomes -y; y becomes z
}

Outline Circle(float cx, float cy, float r, int sides) {
  Outline o;
  for (int i = 0; i < sides; ++i) {
    float a = 2 * kPi * float(i) / float(sides);
    o.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return o;
}

// A ring as a run of box segments (extrusions cannot have holes).
void Ring(MeshBuilder& mb, float cx, float cz, float r, float thickness, float depth, int segments,
          const std::string& material) {
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * kPi * float(i) / float(segments), a1 = 2 * kPi * float(i + 1) / float(segments);
    float ri = r - thickness / 2, ro = r + thickness / 2;
    Plate(mb, {{cx + ri * std::cos(a0), cz + ri * std::sin(a0)}, {cx + ro * std::cos(a0), cz + ro * std::sin(a0)},
               {cx + ro * std::cos(a1), cz + ro * std::sin(a1)}, {cx + ri * std::cos(a1), cz + ri * std::sin(a1)}},
          depth, material);
  }
}

void Bar(MeshBuilder& mb, float x0, float z0, float x1, float z1, float width, float depth, const std::string& m) {
  float dx = x1 - x0, dz = z1 - z0, len = std::sqrt(dx * dx + dz * dz);
  float nx = -dz / len * width / 2, nz = dx / len * width / 2;
  Plate(mb, {{x0 + nx, z0 + nz}, {x0 - nx, z0 - nz}, {x1 - nx, z1 - nz}, {x1 + nx, z1 + nz}}, depth, m);
}

// The menus' icon camera looks along the engine's +z, which is the file's
// -y, and has the file's -x on its right. Icons are built as seen from their
// front (-y) with +x to the right, as the logo screens see their models;
// half a turn about z shows that side to the icon camera.
void FaceIconCamera(MeshBuilder& mb) { mb.Rotate(0, 2, kPi); }

// The colours icons are painted in, one picture each, under the chrome
// reflections the menus lay over them (the material colour is not used).
struct Paint {
  const char* file;
  std::uint32_t rgb;
};
constexpr Paint kPaints[] = {
    {"green.jpg", 0x30C040},  {"red.jpg", 0xE03028},    {"blue.jpg", 0x3070E8},     {"gold.jpg", 0xF0B028},
    {"orange.jpg", 0xF07818}, {"steel.jpg", 0x90A0C8},  {"silver.jpg", 0xD0D4DC},   {"olive.jpg", 0x98987C},
    {"pine.jpg", 0x2C8048},   {"sand.jpg", 0xD0A868},   {"brick.jpg", 0xC06040},    {"pump.jpg", 0x3C7CD0},
    {"gasa.jpg", 0x48A848},   {"gasb.jpg", 0xC03C3C},
};

std::uint32_t PaintColour(const std::string& file) {
  for (const Paint& p : kPaints)
    if (file == p.file) return p.rgb;
  return 0xFFFFFF;
}

// Icons of one folder and the paint pictures they use.
class IconFolder {
 public:
  explicit IconFolder(std::string dir) : dir_(std::move(dir)) {}
  writers::Material3ds Painted(const std::string& material, const std::string& paint) {
    if (std::find(used_.begin(), used_.end(), paint) == used_.end()) used_.push_back(paint);
    return Material(material, PaintColour(paint), paint);
  }
  // One icon built by fn, centred on its origin, in one paint.
  void Add(const std::string& name, const std::string& paint, void (*fn)(MeshBuilder&)) {
    MeshBuilder mb;
    fn(mb);
    FaceIconCamera(mb);
    files_.push_back({dir_ + name, OneObject(mb, "icon", {Painted("icon", paint)})});
  }
  void AddFile(const std::string& name, writers::Bytes bytes) { files_.push_back({dir_ + name, std::move(bytes)}); }
  const std::string& Dir() const { return dir_; }
  // The icons, then their paint pictures.
  std::vector<NamedFile> Files() const {
    std::vector<NamedFile> out = files_;
    std::uint32_t seed = 900;
    for (const std::string& paint : used_) out.push_back({dir_ + paint, Jpeg(MakeIconPaint(PaintColour(paint), seed++))});
    return out;
  }

 private:
  std::string dir_;
  std::vector<std::string> used_;
  std::vector<NamedFile> files_;
};

// A rifle of the given kind, along +x, centred at the origin, about 1 unit long.
void RifleShape(MeshBuilder& mb, int kind, const std::string& body, const std::string& dark) {
  mb.Cylinder({0.0f, 0, 0}, 0.035f, 0.035f, 0.55f, 8, dark, true);  // barrel, turned below
  mb.Rotate(0, 1, kPi / 2);  // along +x
  mb.Box({-0.25f, -0.06f, -0.08f}, {0.05f, 0.06f, 0.06f}, body);     // body
  mb.Box({-0.12f, -0.03f, -0.28f}, {-0.05f, 0.03f, -0.08f}, dark);   // grip
  mb.Cylinder({-0.12f, 0, 0.06f}, 0.07f, 0.09f, 0.16f, 10, body, true);  // hopper
  if (kind == 0) {
    mb.Box({0.10f, -0.045f, -0.06f}, {0.28f, 0.045f, -0.01f}, dark);  // pump handle
    mb.Box({-0.45f, -0.04f, -0.12f}, {-0.25f, 0.04f, 0.02f}, dark);   // stock
  } else {
    float len = kind == 1 ? 0.22f : 0.30f;
    int from = mb.VertexCount();
    mb.Cylinder({0, 0, 0}, 0.05f, 0.05f, len, 10, "bottle", true);   // gas bottle
    mb.Rotate(from, 1, -kPi / 2);
    mb.Transform(from, {0, 0, 0}, 0, {-0.26f, 0, -0.04f});
  }
  mb.Transform(0, {0, 0, 0}, 0, {0.05f, 0, 0.02f});
}

}  // namespace

std::vector<NamedFile> MakeMenuIcons(Probes* probes) {
  IconFolder icons("3dicons/");
  icons.Add("start.3ds", "green.jpg", [](MeshBuilder& mb) {
    Plate(mb, {{-14, -18}, {20, 0}, {-14, 18}}, 8, "icon");
  });
  icons.Add("a-right.3ds", "orange.jpg", [](MeshBuilder& mb) {
    Plate(mb, {{-18, -5}, {2, -5}, {2, -14}, {20, 0}, {2, 14}, {2, 5}, {-18, 5}}, 7, "icon");
  });
  icons.Add("a-left.3ds", "orange.jpg", [](MeshBuilder& mb) {
    Plate(mb, {{18, 5}, {-2, 5}, {-2, 14}, {-20, 0}, {-2, -14}, {-2, -5}, {18, -5}}, 7, "icon");
  });
  icons.Add("x.3ds", "red.jpg", [](MeshBuilder& mb) {
    Bar(mb, -15, -15, 15, 15, 8, 7, "icon");
    Bar(mb, -15, 15, 15, -15, 8, 7.2f, "icon");
  });
  icons.Add("stats.3ds", "blue.jpg", [](MeshBuilder& mb) {
    mb.Box({-18, -4, -16}, {-8, 4, 0}, "icon");
    mb.Box({-5, -4, -16}, {5, 4, 10}, "icon");
    mb.Box({8, -4, -16}, {18, 4, 4}, "icon");
    mb.Box({-20, -5, -19}, {20, 5, -16}, "icon");
  });
  icons.Add("research.3ds", "gold.jpg", [](MeshBuilder& mb) {
    Ring(mb, -4, 5, 11, 4, 6, 16, "icon");
    Bar(mb, 4, -3, 17, -17, 6, 6, "icon");
  });
  icons.Add("config.3ds", "steel.jpg", [](MeshBuilder& mb) {
    Ring(mb, 0, 0, 11, 7, 7, 20, "icon");
    for (int t = 0; t < 8; ++t) {
      float a = 2 * kPi * float(t) / 8;
      Bar(mb, std::cos(a) * 13, std::sin(a) * 13, std::cos(a) * 19, std::sin(a) * 19, 5, 6.5f, "icon");
    }
  });
  icons.Add("plus.3ds", "green.jpg", [](MeshBuilder& mb) {
    Bar(mb, -17, 0, 17, 0, 9, 7, "icon");
    Bar(mb, 0, -17, 0, 17, 9, 7.2f, "icon");
  });
  icons.Add("minus.3ds", "red.jpg", [](MeshBuilder& mb) { Bar(mb, -17, 0, 17, 0, 9, 7, "icon"); });
  const std::string menu = "menu.dat/" + icons.Dir();
  probes->facings.push_back({menu + "a-right.3ds", FacingProbe::Shape::PointsRight});
  probes->facings.push_back({menu + "a-left.3ds", FacingProbe::Shape::PointsLeft});
  probes->facings.push_back({menu + "start.3ds", FacingProbe::Shape::PointsRight});

  // Game icons: the bodies, the rifles and the arenas.
  IconFolder game("gameicon/");
  std::vector<BodyModel> bodies = MakeBodies();
  const char* bodyIcons[] = {"male1", "male2", "female1", "female2"};
  const std::uint32_t shirts[] = {0x3060B0, 0x6A7A30, 0xB03060, 0x208888};
  for (std::size_t i = 0; i < 4; ++i) {
    // The body in its rest pose, facing the icon camera when a screen first
    // shows it, at the size the information screens want, in a skin of its own.
    MeshBuilder mb = bodies[i].mesh;
    mb.Rotate(0, 2, kPi / 2 - bodies[i].facing + kBodyIconFirstSpin);
    mb.ScaleFrom(0, kBodyIconScale);
    const std::string skin = std::string(bodyIcons[i]) + ".jpg";
    const bool woman = i >= 2;
    game.AddFile(std::string(bodyIcons[i]) + ".3ds", OneObject(mb, "body", {Material("body", 0xFFFFFF, skin)}));
    game.AddFile(skin, Jpeg(MakeBodySkin(shirts[i], 1 + 6 * std::uint32_t(i), woman)));
    probes->facings.push_back({"menu.dat/gameicon/" + std::string(bodyIcons[i]) + ".3ds",
                               FacingProbe::Shape::FacesCamera, kBodyIconMinHeight, kBodyIconFirstSpin});
  }
  const char* gunIcons[] = {"gunp.3ds", "guna.3ds", "gunb.3ds"};
  const char* gunPaints[] = {"pump.jpg", "gasa.jpg", "gasb.jpg"};
  for (int k = 0; k < 3; ++k) {
    MeshBuilder mb;
    RifleShape(mb, k, "icon", "icon");
    mb.ScaleFrom(0, 50);
    FaceIconCamera(mb);
    game.AddFile(gunIcons[k], OneObject(mb, "icon", {game.Painted("icon", gunPaints[k]), game.Painted("bottle", "silver.jpg")}));
  }
  game.Add("bunker.3ds", "olive.jpg", [](MeshBuilder& mb) {
    mb.Box({-20, -14, -10}, {20, 14, 4}, "icon");
    mb.Box({-24, -18, -14}, {24, 18, -10}, "icon");
    mb.Box({-8, -10, 4}, {8, 10, 9}, "icon");
  });
  game.Add("gloomy.3ds", "pine.jpg", [](MeshBuilder& mb) {
    mb.Cylinder({0, 0, -22}, 3, 2.5f, 16, 8, "icon");
    mb.Cylinder({0, 0, -8}, 14, 0, 30, 10, "icon");
  });
  game.Add("irish.3ds", "green.jpg", [](MeshBuilder& mb) {
    for (int l = 0; l < 3; ++l) {
      float a = kPi / 2 + 2 * kPi * float(l) / 3;
      Plate(mb, Circle(std::cos(a) * 9, std::sin(a) * 9 + 4, 9, 16), 5 + 0.2f * float(l), "icon");
    }
    Bar(mb, 0, 0, 4, -20, 3, 4, "icon");
  });
  game.Add("hilltop.3ds", "sand.jpg", [](MeshBuilder& mb) {
    mb.Cylinder({0, 0, -18}, 22, 0, 30, 12, "icon");
    mb.Box({-5, -5, 9}, {5, 5, 16}, "icon");
  });
  game.Add("ghetto.3ds", "brick.jpg", [](MeshBuilder& mb) {
    mb.Box({-22, -8, -18}, {-8, 8, 10}, "icon");
    mb.Box({-6, -8, -18}, {6, 8, 18}, "icon");
    mb.Box({8, -8, -18}, {22, 8, 2}, "icon");
  });
  std::vector<NamedFile> out = icons.Files();
  for (NamedFile& f : game.Files()) out.push_back(std::move(f));
  return out;
}

std::vector<NamedFile> MakeLogoModels() {
  // Block letters on a 5 x 7 grid, one box a lit cell.
  auto letters = [](MeshBuilder& mb, const std::vector<const char*>& rows, float cell, float depth, float lift) {
    const int h = int(rows.size());
    const int w = int(std::string(rows[0]).size());
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c)
        if (rows[std::size_t(r)][c] == '#') {
          float x = (float(c) - float(w) / 2) * cell, z = (float(h) / 2 - float(r) - 1) * cell + lift;
          mb.Box({x + 0.02f * cell, -depth / 2, z + 0.02f * cell}, {x + cell * 0.98f, depth / 2, z + cell * 0.98f}, "logo", cell * 4);
        }
  };
  std::vector<NamedFile> out;
  // "3D", facing -y, about 60 across and lifted to where the drifting camera
  // (55 to 130 away) aims, in front of the backdrop.
  MeshBuilder dev;
  letters(dev, {"####.####.", "...#.#...#", "...#.#...#", ".###.#...#", "...#.#...#", "...#.#...#", "####.####."}, 6, 8, 30);
  out.push_back({"ks3dlogo/3dlogo.3ds", OneObject(dev, "logo", {Material("logo", 0xD0D0E0, "chrome.jpg")})});
  MeshBuilder pub;  // a stepped emblem with a ball on top, standing on z = -1
  pub.Box({-60, -60, -1}, {60, 60, 14}, "logo", 60);
  pub.Box({-42, -42, 14}, {42, 42, 34}, "logo", 60);
  pub.Box({-24, -24, 34}, {24, 24, 52}, "logo", 60);
  pub.Sphere({0, 0, 72}, {20, 20, 20}, 8, 12, "logo");
  out.push_back({"orvalogo/orvanthe.3ds", OneObject(pub, "logo", {Material("logo", 0xE0C080, "chrome.jpg")})});
  return out;
}

namespace {

// The box's picture: front and back covers side by side, the spine and
// the lids below them; regions in pixels of the 512 x 512 picture.
constexpr int kCoverSize = 512;
struct CoverRegion {
  int x0, y0, x1, y1;
  std::array<float, 4> Uv() const {
    const float k = 1.0f / float(kCoverSize);
    return {float(x0) * k, float(y0) * k, float(x1) * k, float(y1) * k};
  }
};
constexpr CoverRegion kFrontCover{0, 0, 256, 358}, kBackCover{256, 0, 512, 358}, kSpine{0, 384, 358, 448},
    kLid{0, 448, 256, 512};

void Panel(Canvas& c, const CoverRegion& r, std::uint32_t top, std::uint32_t bottom) {
  for (int y = r.y0; y < r.y1; ++y) {
    const Rgba col = Mix(Hex(top), Hex(bottom), float(y - r.y0) / float(std::max(1, r.y1 - r.y0 - 1)));
    for (int x = r.x0; x < r.x1; ++x) c.at(x, y) = col;
  }
}

Canvas MakeBoxCover() {
  Canvas c(kCoverSize, kCoverSize, Hex(0x080C18));
  StripStyle small;
  small.pixelSize = 14;
  small.face = Hex(0xE8ECF4);
  Panel(c, kFrontCover, 0x3464A8, 0x101C38);
  c.FillEllipse(62, 72, 32, 28, Hex(0xD02020));
  c.FillEllipse(200, 292, 36, 30, Hex(0x2050D0));
  c.FillEllipse(104, 40, 6, 6, Hex(0xD02020));
  c.FillEllipse(160, 318, 7, 7, Hex(0x2050D0));
  DrawCentredText(c, 128, 196, "Краскобой", TitleStyle(36));
  DrawCentredText(c, 128, 228, "командная игра с краской", small);
  Panel(c, kBackCover, 0x24447A, 0x0C1426);
  DrawCentredText(c, 384, 44, "Краскобой", TitleStyle(24));
  const std::uint32_t shots[] = {0x4A7A3A, 0x7A5A3A, 0x3A5A8A};
  for (int i = 0; i < 3; ++i) {
    const int y = 68 + 64 * i;
    c.FillRect(276, y, 372, y + 52, Hex(0xC8CCD4));
    c.FillRect(279, y + 3, 369, y + 49, Hex(shots[i]));
    c.FillEllipse(300 + 20 * float(i), float(y + 26), 8, 8, Hex(i % 2 ? 0x2050D0 : 0xD02020));
  }
  DrawText(c, 382, 98, "Пять арен", small);
  DrawText(c, 382, 162, "Шесть игр", small);
  DrawText(c, 382, 226, "Боты и сеть", small);
  Panel(c, kSpine, 0x3464A8, 0x18305C);
  c.FillEllipse(26, 416, 18, 16, Hex(0xD02020));
  DrawCentredText(c, 190, 428, "Краскобой", TitleStyle(30));
  Panel(c, kLid, 0x3464A8, 0x18305C);
  c.FillRect(kLid.x0, 474, kLid.x1, 486, Hex(0xD02020));
  return c;
}

}  // namespace

std::vector<NamedFile> MakeProductBox(Probes* probes) {
  const Canvas cover = MakeBoxCover();
  // A game box 20 wide (x), 5 deep (y), 28 high (z), its front towards +y
  // where the icon camera sees it first; each face corner by corner as its
  // picture region shows (bottom left, bottom right, top right, top left
  // from outside), the spines' title running upwards.
  constexpr float w = 10, d = 2.5f, h = 14;
  MeshBuilder mb;
  const std::string m = "box";
  mb.QuadShowing({w, d, -h}, {-w, d, -h}, {-w, d, h}, {w, d, h}, m, kFrontCover.Uv());
  mb.QuadShowing({-w, -d, -h}, {w, -d, -h}, {w, -d, h}, {-w, -d, h}, m, kBackCover.Uv());
  mb.QuadShowing({-w, -d, -h}, {-w, -d, h}, {-w, d, h}, {-w, d, -h}, m, kSpine.Uv());
  mb.QuadShowing({w, d, -h}, {w, d, h}, {w, -d, h}, {w, -d, -h}, m, kSpine.Uv());
  mb.QuadShowing({w, d, h}, {-w, d, h}, {-w, -d, h}, {w, -d, h}, m, kLid.Uv());
  mb.QuadShowing({w, -d, -h}, {-w, -d, -h}, {-w, d, -h}, {w, d, -h}, m, kLid.Uv());
  const std::string model = "data/mnu/publish/package.3ds";
  AddTexelProbes(probes->texels, model, "package", mb, cover, "data/mnu/publish/cover.jpg", 12);
  probes->insides.push_back({model, "package", 0, mb.FaceCount(), {0, 0, 0}});
  probes->readings.push_back({model, "package"});
  return {{"data/mnu/publish/package.3ds", OneObject(mb, "package", {Material("box", 0xFFFFFF, "cover.jpg")})},
          {"data/mnu/publish/cover.jpg", Jpeg(cover)}};
}

std::vector<NamedFile> MakeMatchModels() {
  std::vector<NamedFile> out;
  MeshBuilder pellet;  // scaled 0.025 in the match
  pellet.Sphere({0, 0, 0}, {70, 70, 70}, 6, 8, "paint");
  out.push_back({"models/splot.3ds", OneObject(pellet, "splot", {Material("paint", 0xFFFFFF)})});

  MeshBuilder flag;  // pole foot at the origin, 52 tall; cloth in the x-z plane
  flag.Cylinder({0, 0, 0}, 0.8f, 0.8f, 52, 6, "flag", true);
  const int clothFrom = flag.VertexCount();
  const int cols = 6, rows = 4;
  std::vector<int> grid;
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c)
      grid.push_back(flag.Vertex({1.0f + 3.5f * float(c), 0, 50 - 3.5f * float(r)}, float(c) / cols, float(r) / rows));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      int a = grid[std::size_t(r * (cols + 1) + c)], b = grid[std::size_t(r * (cols + 1) + c + 1)];
      int d = grid[std::size_t((r + 1) * (cols + 1) + c)], e = grid[std::size_t((r + 1) * (cols + 1) + c + 1)];
      flag.Triangle(d, e, b, "flag");
      flag.Triangle(d, b, a, "flag");
    }
  writers::Material3ds cloth = Material("flag", 0xFFFFFF, "", true);
  out.push_back({"models/flag00.3ds", OneObject(flag, "flag", {cloth})});
  // The cloth waves in the animation the flag carries (it is loaded, not played).
  std::vector<std::vector<writers::Point3>> frames(20);
  for (int f = 0; f < 20; ++f)
    for (int i = 0; i < flag.VertexCount(); ++i) {
      Float3 p = flag.Vertices()[std::size_t(i)];
      if (i >= clothFrom) p[1] = 1.5f * std::sin(float(f) / 20 * 2 * kPi + p[0] * 0.3f) * (p[0] / 22);
      frames[std::size_t(f)].push_back(ToEngine(p));
    }
  out.push_back({"models/flag.pvf", writers::EncodePvf(frames)});
  for (int team = 0; team < 2; ++team) {
    Canvas c(128, 128, Hex(team == 0 ? 0xC81818 : 0x1838C8));
    c.FillEllipse(64, 64, 30, 30, Hex(0xFFFFFF));
    c.FillEllipse(64, 64, 22, 22, Hex(team == 0 ? 0xC81818 : 0x1838C8));
    c.Grain(50 + std::uint32_t(team), 16, 0.1f, 3);
    out.push_back({team == 0 ? "models/red.JPG" : "models/blue.JPG", Jpeg(c)});
  }
  return out;
}

std::vector<NamedFile> MakeSplatPlane() {
  MeshBuilder mb;
  mb.Quad({-64, -64, 0}, {64, -64, 0}, {64, 64, 0}, {-64, 64, 0}, "splat");
  return {{"bitmaps/bullets/plane.3ds", OneObject(mb, "plane", {Material("splat", 0xFFFFFF)})}};
}

std::vector<NamedFile> MakeRifles(Probes* probes) {
  struct Kind {
    const char* dir;
    int frames;
    Float3 cameraForward;  // engine coordinates of the gun camera's forward row
    std::uint32_t colour;
  };
  const Kind kinds[] = {{"models/pumpgun/", 27, {0.755073f, 0.262885f, 0.600627f}, 0x2F6FB5},
                        {"models/co2agun/", 17, {0.771968f, 0.114542f, 0.62525f}, 0x3A8A3A},
                        {"models/co2bgun/", 17, {0.784634f, 0.141656f, 0.603562f}, 0x9A3030}};
  std::vector<NamedFile> out;
  for (int k = 0; k < 3; ++k) {
    const Kind& kind = kinds[k];
    MeshBuilder mb;
    RifleShape(mb, k, "rifle", "rifle");
    // Point the barrel along the camera's view, flattened: file = (-ex, -ez, ey).
    float yaw = std::atan2(-kind.cameraForward[2], -kind.cameraForward[0]);
    mb.Rotate(0, 2, yaw);
    out.push_back({std::string(kind.dir) + "model.3ds",
                   OneObject(mb, "rifle", {Material("rifle", 0xFFFFFF, "skin1.jpg"), Material("bottle", 0xC8C8C8)})});
    // Frames at display scale (x14): idle, reload dip, fire kick, pump stroke.
    std::vector<std::vector<writers::Point3>> frames(std::size_t(kind.frames));
    const Float3 back = {-std::cos(yaw), -std::sin(yaw), 0};
    for (int f = 0; f < kind.frames; ++f) {
      float dip = 0, kick = 0, pump = 0;
      if (f <= 6) dip = std::sin(float(f) / 6 * kPi);
      else if (f <= 10) kick = std::sin(float(f - 7) / 3 * kPi);
      else if (k == 0 && f <= 20) pump = std::sin(float(f - 11) / 9 * kPi);
      for (const Float3& v : mb.Vertices()) {
        Float3 p = Scale(v, 14.0f);
        p = Add(p, Scale(back, kick * 0.8f));
        p[2] -= dip * 3.0f;
        // The pump handle (front, under the barrel) slides back.
        Float3 local = v;
        float along = local[0] * std::cos(yaw) + local[1] * std::sin(yaw);
        if (k == 0 && along > 0.14f && local[2] < -0.005f && local[2] > -0.07f) p = Add(p, Scale(back, pump * 2.0f));
        frames[std::size_t(f)].push_back(ToEngine(p));
      }
    }
    out.push_back({std::string(kind.dir) + "model.pvf", writers::EncodePvf(frames)});
    Canvas skin = MakeSurface(Surface::Metal, 60 + std::uint32_t(k), 128);
    skin.FillRect(0, 0, 128, 64, Hex(kind.colour));
    skin.Grain(70 + std::uint32_t(k), 8, 0.15f, 3);
    AddTexelProbes(probes->texels, std::string("graphics.dat/") + kind.dir + "model.3ds", "rifle", mb, skin,
                   std::string("graphics.dat/") + kind.dir + "skin1.jpg", 12);
    out.push_back({std::string(kind.dir) + "skin1.jpg", Jpeg(skin)});
  }
  return out;
}

}  // namespace mkdata
