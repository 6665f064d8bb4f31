#include "tools/mkdata/self_check.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/font.h"
#include "platform/merge_alpha.h"
#include "engine/math/matrix4.h"
#include "engine/mesh.h"
#include "engine/ray.h"
#include "engine/model3ds/model_3ds.h"
#include "engine/scene/mesh_node.h"
#include "game/level/level_map.h"
#include "game/media/pvf.h"
#include "game/level/resource_index.h"
#include "game/level/waypoints.h"
#include "platform/lstream.h"
#include "platform/image.h"
#include "platform/wav_file.h"
#include "tools/mkdata/bodies.h"
#include "tools/mkdata/fonts.h"
#include "tools/mkdata/pack.h"

namespace mkdata {
namespace {

bool HasSuffix(const std::string& path, const char* suffix) {
  std::string s = suffix;
  if (path.size() < s.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = path[path.size() - s.size() + i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != s[i]) return false;
  }
  return true;
}

bool Fail(const std::string& path, const char* why) {
  std::fprintf(stderr, "mkdata: check failed: %s %s\n", path.c_str(), why);
  return false;
}

bool Opens(const std::string& path) {
  lstream in(path.c_str());
  return in.IsOpen() && !in.Fail();
}

// The index lists every level and model, and each one's files open.
bool CheckResourceIndex(const std::string& path, const CheckFacts& facts) {
  ResourceIndex index;
  if (index.Load(path.c_str(), nullptr) != 1) return Fail(path, "does not load as the resource index");
  if (index.LevelCount() != facts.levels || index.ModelCount() != facts.models)
    return Fail(path, "does not list every level and model");
  for (int i = 0; i < index.LevelCount(); ++i) {
    ResourceLevelRecord level;
    index.LevelRecord(&level, i);
    for (const char* file : {"level.3ds", "level.ldf", "waypoint.dat"})
      if (!Opens(std::string("graphics.dat/") + level.directory + file))
        return Fail(std::string("graphics.dat/") + level.directory + file, "is listed but missing");
  }
  for (int i = 0; i < index.ModelCount(); ++i) {
    ResourceModelRecord model;
    index.ModelRecord(&model, i);
    for (const char* file : {"model.3ds", "model.pvf"})
      if (!Opens(std::string("graphics.dat/") + model.directory + file))
        return Fail(std::string("graphics.dat/") + model.directory + file, "is listed but missing");
  }
  return true;
}

std::string Directory(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

std::string TextureDirectory(const std::string& model, const CheckFacts& facts) {
  auto it = facts.textureDirectories.find(model);
  return it != facts.textureDirectories.end() ? it->second : Directory(model);
}

// Vertices of the model's first mesh object (after welding when asked), or
// -1 when the model does not load or has no mesh object.
int MeshVertices(const std::string& model, bool weld, const CheckFacts& facts) {
  Model3DS m(model.c_str(), TextureDirectory(model, facts).c_str());
  MeshNode* node = m.MeshObjectAt(0);
  int count = -1;
  if (m.loadFailed == 0 && node != nullptr && node->mesh != nullptr) {
    if (weld) node->mesh->Weld(0.0001f);
    count = node->mesh->vertexCount;
  }
  m.Clear();
  return count;
}

// How far below a player's position the ground may lie for the player to
// stand rather than fall.
constexpr float kGroundReach = 26.25f;

// True when a front face of the level lies under the point within reach.
bool GroundUnder(const Model3DS& level, const Vec3& point) {
  for (std::int32_t n = 0; n < level.MeshObjectCount(); ++n) {
    MeshNode* node = level.MeshObjectAt(n);
    if (node == nullptr || node->mesh == nullptr) continue;
    for (std::int32_t f = 0; f < node->mesh->faceCount; ++f) {
      Ray ray;
      ray.start = Vec3{point.x, point.y + 5.0f, point.z};
      ray.direction = Vec3{0.0f, -1.0f, 0.0f};
      if (RayFace(ray, node->mesh->faces[f]) == 1 && ray.start.y - ray.hit.y <= 5.0f + kGroundReach)
        return true;
    }
  }
  return false;
}

bool CheckOne(const std::string& path, const CheckFacts& facts) {
  if (HasSuffix(path, ".jpg") || HasSuffix(path, ".tga") || HasSuffix(path, ".bmp")) {
    Image image;
    if (image.Load(path.c_str()) != 1 || image.Failed() || image.width <= 0)
      return Fail(path, "does not decode as a picture");
  } else if (HasSuffix(path, ".3ds")) {
    if (MeshVertices(path, false, facts) <= 0) return Fail(path, "does not load as a model with a mesh object");
  } else if (HasSuffix(path, "level.ldf")) {
    // Whole settings put every spawn point and flag base somewhere other than
    // the origin, where a missing or short file leaves them.
    lstream in(path.c_str());
    in.Seek(0, 2);
    if (!in.IsOpen() || in.Tell() != kLevelSettingsBytes) return Fail(path, "is not 232 bytes of level settings");
    Map map;
    map.LoadSettings(path.c_str());
    auto placed = [](const Vec3& v) { return v.x != 0 || v.y != 0 || v.z != 0; };
    for (const Vec3& v : map.teamSpawns)
      if (!placed(v)) return Fail(path, "leaves a spawn point unset");
    for (const Vec3& v : map.ffaSpawns)
      if (!placed(v)) return Fail(path, "leaves a spawn point unset");
    for (const Vec3& v : map.flagBases)
      if (!placed(v)) return Fail(path, "leaves a flag base unset");
    // Every spawn point and flag base stands on the level's ground.
    const std::string levelPath = Directory(path) + "level.3ds";
    Model3DS level(levelPath.c_str(), TextureDirectory(levelPath, facts).c_str());
    bool grounded = level.loadFailed == 0;
    for (std::int32_t n = 0; grounded && n < level.MeshObjectCount(); ++n)
      if (MeshNode* node = level.MeshObjectAt(n); node != nullptr && node->mesh != nullptr) node->mesh->ComputeNormals();
    for (const Vec3* points : {map.teamSpawns, map.ffaSpawns})
      for (int i = 0; grounded && i < 8; ++i) grounded = GroundUnder(level, points[i]);
    for (int i = 0; grounded && i < 2; ++i) grounded = GroundUnder(level, map.flagBases[i]);
    level.Clear();
    if (!grounded) return Fail(path, "has a spawn point or flag base without ground under it");
  } else if (HasSuffix(path, "waypoint.dat")) {
    auto set = std::make_unique<WaypointSet>();
    if (!set->LoadWaypoints(path.c_str())) return Fail(path, "does not load as bot paths");
    auto it = facts.waypointPaths.find(path);
    if (it != facts.waypointPaths.end() && set->pathCount != it->second)
      return Fail(path, "does not keep all its paths");
  } else if (path == "resource.dat") {
    return CheckResourceIndex(path, facts);
  } else if (HasSuffix(path, ".wav")) {
    WavSound sound;
    if (!ReadWavFile(path.c_str(), sound)) return Fail(path, "does not load as a sound");
  } else if (HasSuffix(path, ".pvf")) {
    PvfModel model;
    if (LoadPVF(&model, path.c_str(), nullptr) != 1) return Fail(path, "does not load as a vertex animation");
    auto it = facts.animations.find(path);
    if (it != facts.animations.end() &&
        model.vertexCount != MeshVertices(it->second.model, it->second.welded, facts))
      return Fail(path, "has a vertex count other than its mesh's");
  }
  return true;
}

// Where each run's face lies: its columns [first, last) holding a pixel at
// least half bright (colour times alpha), from the run's first column.
GlyphCells FaceColumns(const Image& strip, const GlyphCells& runs) {
  constexpr int kBright = 128;
  GlyphCells faces;
  for (const auto& run : runs) {
    std::array<int, 2> face{run[1] - run[0], 0};
    for (int x = run[0]; x < run[1]; ++x)
      for (int y = 0; y < strip.height; ++y) {
        const std::uint8_t* p = strip.pixels + std::ptrdiff_t(y) * strip.pitch + 4 * x;
        const int bright = (299 * p[2] + 587 * p[1] + 114 * p[0]) / 1000 * p[3] / 255;
        if (bright < kBright) continue;
        face = {std::min(face[0], x - run[0]), std::max(face[1], x - run[0] + 1)};
        break;
      }
    faces.push_back(face);
  }
  return faces;
}

// Every glyph printed at the font's spacing advances at least the font's
// least advance, and no glyph's face reaches into the face of any glyph
// printed after it: text, and rows of narrow marks, read glyph by glyph.
bool CheckAdvances(const FontFact& font, const Image& strip, const GlyphCells& runs) {
  const GlyphCells faces = FaceColumns(strip, runs);
  int reach = INT_MIN, start = INT_MAX;  // the furthest a face ends past its advance, the earliest one starts
  std::size_t reaching = 0, starting = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const int advance = runs[i][1] - runs[i][0] + font.spacing;
    if (advance < font.minAdvance) {
      std::fprintf(stderr, "mkdata: glyph %zu (byte 0x%02X) advances %d pixels, fewer than %d\n", i,
                   static_cast<unsigned char>(font.glyphs[i]), advance, font.minAdvance);
      return Fail(font.picture, "prints a glyph over the one before it");
    }
    if (faces[i][1] == 0) continue;  // no bright face
    if (faces[i][1] - advance > reach) reach = faces[i][1] - advance, reaching = i;
    if (faces[i][0] < start) start = faces[i][0], starting = i;
  }
  if (reach > start) {
    std::fprintf(stderr, "mkdata: glyph %zu (byte 0x%02X) reaches %d pixels into glyph %zu (byte 0x%02X)\n",
                 reaching, static_cast<unsigned char>(font.glyphs[reaching]), reach - start, starting,
                 static_cast<unsigned char>(font.glyphs[starting]));
    return Fail(font.picture, "prints a glyph over the one after it");
  }
  return true;
}

// Makes the font as the program does: it must come out ready, cut each
// glyph where the kit drew it, and print every glyph as the strip shows it
// (a glyph too many or too few in the cut shifts every later one).
bool CheckFont(const FontFact& font) {
  std::unique_ptr<Font> made(
      font.alpha.empty()
          ? new Font(font.picture.c_str(), font.glyphs.c_str(), font.spaceWidth, font.spacing)
          : Font::FontWithAlpha(font.picture.c_str(), font.alpha.c_str(), font.glyphs.c_str(),
                                font.spaceWidth, font.spacing));
  if (made->NotReady() != 0) return Fail(font.picture, "does not make a usable font with its glyph list");
  // The strip as the font saw it.
  Image strip, alpha;
  if (strip.Load(font.picture.c_str()) != 1 || !strip.IsOk()) return Fail(font.picture, "does not load");
  if (!font.alpha.empty()) {
    if (alpha.Load(font.alpha.c_str()) != 1 || !MergeAlpha(&strip, &alpha)) return Fail(font.alpha, "does not load");
  } else {
    strip.ConvertTo(IMG_ARGB8888);
  }
  const GlyphCells runs = CutRuns(strip, font.glyphs);
  if (!font.cells.empty() && !RunsInCells(runs, font.cells))
    return Fail(font.picture, "cuts its glyphs elsewhere than they were drawn");
  if (runs.size() != font.glyphs.size()) return Fail(font.picture, "cuts into another number of glyphs");
  if (font.minAdvance > 0 && !CheckAdvances(font, strip, runs)) return false;
  // Print the glyph list, a column apart, and compare each glyph with its run.
  made->spacing = 1;
  int width = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) width += runs[i][1] - runs[i][0] + 1;
  // Printing blends the atlas (4 bits a channel) over black: each printed
  // pixel is the strip's colour times its alpha.
  Image print(width, strip.height, IMG_ARGB4444);
  if (!print.IsOk() || made->PrintToImage(&print, 0, 0, font.glyphs.c_str()) != 1)
    return Fail(font.picture, "does not print its glyph list");
  // Offsets of each printed glyph (widths as cut, a column apart).
  std::vector<int> at(runs.size());
  for (std::size_t i = 0, x = 0; i < runs.size(); x += std::size_t(runs[i][1] - runs[i][0] + 1), ++i) at[i] = int(x);
  // How far printed glyph i is from strip run j, stretched to its width;
  // levels in 4-bit steps as the atlas keeps them.
  auto distance = [&](std::size_t i, std::size_t j) {
    const int w = runs[i][1] - runs[i][0], wj = runs[j][1] - runs[j][0];
    double diff = 0;
    for (int row = 0; row < strip.height; ++row)
      for (int c = 0; c < w; ++c) {
        const std::uint8_t* a = strip.pixels + std::ptrdiff_t(row) * strip.pitch + 4 * (runs[j][0] + c * wj / w);
        const std::uint8_t* b = print.pixels + std::ptrdiff_t(row) * print.pitch + 2 * (at[i] + c);
        const unsigned word = unsigned(b[0]) | unsigned(b[1]) << 8;
        for (int ch = 0; ch < 3; ++ch)
          diff += std::fabs(double(a[ch] >> 4) * double(a[3] >> 4) / 15.0 - double((word >> (4 * ch)) & 15)) / 15.0;
      }
    return diff / (3.0 * w * strip.height);
  };
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(font.glyphs[i]);
    if (made->glyphs[byte].width != runs[i][1] - runs[i][0])
      return Fail(font.picture, "gives a glyph another width than its run");
    // Each printed glyph looks like its own run, not clearly more like a
    // neighbour's (some neighbours, such as H and I, look much alike).
    const double own = distance(i, i);
    const double before = i > 0 ? distance(i, i - 1) : 1.0, after = i + 1 < runs.size() ? distance(i, i + 1) : 1.0;
    constexpr double kClearly = 0.03;
    if (own > 0.35 || before + kClearly < own || after + kClearly < own) {
      std::fprintf(stderr, "mkdata: glyph %zu (byte 0x%02X) prints unlike its strip (%.3f; %.3f before, %.3f after)\n",
                   i, byte, own, before, after);
      return Fail(font.picture, "prints a glyph other than the one drawn");
    }
  }
  return true;
}

// Mean colour of the 7 x 7 texels around texture coordinates (u, v), as a
// repeating texture wraps.
Rgba TexelMean(const Image& texture, float u, float v) {
  const int w = texture.width, h = texture.height;
  const int cx = int(std::floor((u - std::floor(u)) * float(w)));
  const int cy = int(std::floor((v - std::floor(v)) * float(h)));
  Rgba sum{0, 0, 0, 0};
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      const std::uint8_t* p =
          texture.pixels + std::ptrdiff_t(((cy + dy) % h + h) % h) * texture.pitch + 3 * (((cx + dx) % w + w) % w);
      sum.r += float(p[2]) / 255, sum.g += float(p[1]) / 255, sum.b += float(p[0]) / 255;
    }
  return {sum.r / 49, sum.g / 49, sum.b / 49, 1};
}

// Frees a model's objects however the check leaves.
struct ClearOnExit {
  Model3DS& model;
  ~ClearOnExit() { model.Clear(); }
};

MeshNode* ObjectNamed(const Model3DS& model, const std::string& name) {
  for (std::int32_t n = 0; n < model.MeshObjectCount(); ++n) {
    MeshNode* node = model.MeshObjectAt(n);
    if (node != nullptr && node->mesh != nullptr && node->name.Get() != nullptr && name == node->name.Get())
      return node;
  }
  return nullptr;
}

// Every probed face, through the reader's texture coordinates and the
// picture as stored, shows the colour the kit painted for it.
bool CheckTexels(const std::vector<TexelProbe>& probes, const CheckFacts& facts) {
  constexpr float kTolerance = 0.12f;  // JPEG keeps a flat area's mean this close
  std::map<std::string, std::vector<const TexelProbe*>> byModel;
  for (const TexelProbe& p : probes) byModel[p.model].push_back(&p);
  for (const auto& [path, list] : byModel) {
    Model3DS model(path.c_str(), TextureDirectory(path, facts).c_str());
    const ClearOnExit clear{model};
    std::map<std::string, Image> textures;
    for (const TexelProbe* p : list) {
      MeshNode* node = ObjectNamed(model, p->object);
      if (node == nullptr || p->face >= node->mesh->faceCount) return Fail(path, "lacks a probed face");
      Image& texture = textures[p->texture];
      if (texture.width == 0) {
        if (texture.Load(p->texture.c_str()) != 1) return Fail(p->texture, "does not load");
        texture.ConvertTo(IMG_RGB888);
      }
      const Face& face = node->mesh->faces[p->face];
      float u = 0, v = 0;
      for (int k = 0; k < face.count; ++k) u += face.uv0[k].u, v += face.uv0[k].v;
      const Rgba seen = TexelMean(texture, u / float(face.count), v / float(face.count));
      if (std::fabs(seen.r - p->colour.r) > kTolerance || std::fabs(seen.g - p->colour.g) > kTolerance ||
          std::fabs(seen.b - p->colour.b) > kTolerance) {
        std::fprintf(stderr, "mkdata: face %d of %s shows (%.2f %.2f %.2f) of %s, painted (%.2f %.2f %.2f)\n",
                     p->face, p->object.c_str(), seen.r, seen.g, seen.b, p->texture.c_str(), p->colour.r,
                     p->colour.g, p->colour.b);
        return Fail(path, "shows its texture elsewhere than it was painted for it");
      }
    }
  }
  return true;
}

// Distance along the ray to the triangle, either side, or -1.
float RayTriangle(const Vec3& start, const Vec3& dir, const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 e1 = b - a, e2 = c - a;
  Vec3 p;
  Cross(p, dir, e2);
  const float det = Dot(e1, p);
  if (std::fabs(det) < 1e-9f) return -1;
  const Vec3 s = start - a;
  const float u = Dot(s, p) / det;
  if (u < 0 || u > 1) return -1;
  Vec3 q;
  Cross(q, s, e1);
  const float v = Dot(dir, q) / det;
  if (v < 0 || u + v > 1) return -1;
  const float t = Dot(e2, q) / det;
  return t > 0 ? t : -1;
}

// From a point inside a closed solid, rays in fourteen directions each first
// meet one of the solid's faces from behind: its faces look outward.
bool CheckInside(const InsideProbe& probe, const CheckFacts& facts) {
  Model3DS model(probe.model.c_str(), TextureDirectory(probe.model, facts).c_str());
  const ClearOnExit clear{model};
  std::vector<const Face*> faces;
  if (MeshNode* node = ObjectNamed(model, probe.object))
    for (std::int32_t f = probe.firstFace; f < probe.lastFace && f < node->mesh->faceCount; ++f)
      faces.push_back(&node->mesh->faces[f]);
  const writers::Point3 e = ToEngine(probe.point);
  const Vec3 start(e.x, e.y, e.z);
  bool ok = !faces.empty();
  for (int d = 0; ok && d < 26; ++d) {
    const int dx = d % 3 - 1, dy = d / 3 % 3 - 1, dz = d / 9 - 1;
    const int axes = (dx != 0) + (dy != 0) + (dz != 0);
    if (axes != 1 && axes != 3) continue;  // six axes and eight corners
    Vec3 dir{float(dx), float(dy), float(dz)};
    dir = dir * (1.0f / Length(dir));
    // The nearest hits; of faces lying in one plane there (a wall against a
    // block) one seen from behind is enough.
    float best = 1e30f;
    bool behind = true;
    for (const Face* face : faces) {
      if (face->count < 3) continue;
      for (int k = 1; k + 1 < face->count; ++k) {
        const float t = RayTriangle(start, dir, face->vertices[0]->position, face->vertices[k]->position,
                                    face->vertices[k + 1]->position);
        if (t <= 0) continue;
        const bool fromBehind = Dot(dir, face->normal) > 0;
        if (t < best - 0.01f) {
          best = t;
          behind = fromBehind;
        } else if (t < best + 0.01f) {
          behind = behind || fromBehind;
        }
      }
    }
    if (!behind) {
      ok = false;
    }
  }
  if (!ok) {
    std::fprintf(stderr, "mkdata: the solid of %s around (%.1f, %.1f, %.1f) shows a face inward\n",
                 probe.object.c_str(), probe.point[0], probe.point[1],
                 probe.point[2]);
    return Fail(probe.model, "has a closed solid with a face turned inward");
  }
  return true;
}

// Bounds and mean of a set of points.
struct Bounds {
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f}, sum{0, 0, 0};
  int count = 0;
  void Add(const Vec3& p) {
    lo = Vec3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi = Vec3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    sum = sum + p;
    ++count;
  }
  Vec3 Size() const { return hi - lo; }
  Vec3 Mean() const { return sum * (1.0f / float(std::max(1, count))); }
};

float Axis(const Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The vertices of the mesh whose coordinate `axis` lies within `band` (a
// share of the whole extent) of its low or high end.
Bounds EndOf(const std::vector<Vec3>& points, const Bounds& all, int axis, bool high, float band) {
  Bounds end;
  const float reach = Axis(all.Size(), axis) * band;
  for (const Vec3& p : points) {
    const float d = high ? Axis(all.hi, axis) - Axis(p, axis) : Axis(p, axis) - Axis(all.lo, axis);
    if (d <= reach) end.Add(p);
  }
  return end;
}

// The model as the program loads it stands before the icon camera as the
// probe says: arrows point the way their names say, bodies face the camera.
bool CheckFacing(const FacingProbe& probe, const CheckFacts& facts) {
  Model3DS model(probe.model.c_str(), TextureDirectory(probe.model, facts).c_str());
  const ClearOnExit clear{model};
  const MeshNode* node = model.MeshObjectAt(0);
  if (node == nullptr || node->mesh == nullptr || node->mesh->vertexCount == 0)
    return Fail(probe.model, "has no mesh to look at");
  // Turned as the icon's spin turns it (its slight rocking left out).
  Matrix4 turn;
  EulerMatrix(turn, 0.0f, probe.spin, 0.0f);
  std::vector<Vec3> points;
  Bounds all;
  for (std::int32_t v = 0; v < node->mesh->vertexCount; ++v) {
    points.push_back(node->mesh->vertices[v].position.Transform(turn));
    all.Add(points.back());
  }
  const Vec3 size = all.Size();
  if (size.y < probe.minHeight) return Fail(probe.model, "is too small for the screens that show it");
  switch (probe.shape) {
    case FacingProbe::Shape::PointsRight:
    case FacingProbe::Shape::PointsLeft: {
      const bool right = probe.shape == FacingProbe::Shape::PointsRight;
      const Bounds tip = EndOf(points, all, 0, right, 0.02f), tail = EndOf(points, all, 0, !right, 0.02f);
      if (tip.Size().y > 0.1f * size.y || tail.Size().y < 0.25f * size.y)
        return Fail(probe.model, right ? "does not point right on screen" : "does not point left on screen");
      return true;
    }
    case FacingProbe::Shape::FacesCamera: {
      const Bounds feet = EndOf(points, all, 1, false, 0.08f);
      if (size.x <= size.z) return Fail(probe.model, "stands edge-on to the camera");
      if (feet.Mean().z >= all.Mean().z) return Fail(probe.model, "turns its back to the camera");
      return true;
    }
  }
  return true;
}

// Every face of the object shows its picture unmirrored: the directions in
// which its picture runs right (u) and down (v) across it, crossed in the
// engine's left-handed space, point out of its front as its normal does.
bool CheckReading(const ReadingProbe& probe, const CheckFacts& facts) {
  Model3DS model(probe.model.c_str(), TextureDirectory(probe.model, facts).c_str());
  const ClearOnExit clear{model};
  MeshNode* node = ObjectNamed(model, probe.object);
  if (node == nullptr) return Fail(probe.model, "lacks the object whose picture must read");
  for (std::int32_t f = 0; f < node->mesh->faceCount; ++f) {
    const Face& face = node->mesh->faces[f];
    if (face.count < 3) continue;
    const Vec3 e1 = face.vertices[1]->position - face.vertices[0]->position;
    const Vec3 e2 = face.vertices[2]->position - face.vertices[0]->position;
    const float du1 = face.uv0[1].u - face.uv0[0].u, dv1 = face.uv0[1].v - face.uv0[0].v;
    const float du2 = face.uv0[2].u - face.uv0[0].u, dv2 = face.uv0[2].v - face.uv0[0].v;
    const float det = du1 * dv2 - du2 * dv1;
    if (std::fabs(det) < 1e-8f) continue;  // the picture collapses to a line: nothing to read
    const Vec3 right = (e1 * dv2 - e2 * dv1) * (1.0f / det);
    const Vec3 down = (e2 * du1 - e1 * du2) * (1.0f / det);
    Vec3 turn;
    Cross(turn, right, down);
    if (Dot(turn, face.normal) <= 0) {
      std::fprintf(stderr, "mkdata: face %d of %s shows its picture mirrored\n", int(f), probe.object.c_str());
      return Fail(probe.model, "has a face whose picture reads mirrored");
    }
  }
  return true;
}

}  // namespace

bool SelfCheck(const DataSet& set, const std::string& outDir, const CheckFacts& facts) {
  if (!CheckWritten(set, outDir)) return false;
  char old[4096];
  if (getcwd(old, sizeof old) == nullptr || chdir(outDir.c_str()) != 0) {
    std::fprintf(stderr, "mkdata: cannot enter %s\n", outDir.c_str());
    return false;
  }
  bool ok = true;
  for (const auto& [archive, files] : set.archives)
    for (const NamedFile& f : files) ok = ok && CheckOne(archive + "/" + f.path, facts);
  for (const NamedFile& f : set.loose) ok = ok && CheckOne(f.path, facts);
  for (const FontFact& font : facts.fonts) ok = ok && CheckFont(font);
  ok = ok && CheckTexels(facts.probes.texels, facts);
  for (const InsideProbe& probe : facts.probes.insides) ok = ok && CheckInside(probe, facts);
  for (const FacingProbe& probe : facts.probes.facings) ok = ok && CheckFacing(probe, facts);
  for (const ReadingProbe& probe : facts.probes.readings) ok = ok && CheckReading(probe, facts);
  if (chdir(old) != 0) std::perror("mkdata: chdir back");
  return ok;
}

}  // namespace mkdata
