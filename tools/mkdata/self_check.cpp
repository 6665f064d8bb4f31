#include "tools/mkdata/self_check.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/font.h"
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

// Makes the font as the program does and checks it came out ready.
bool CheckFont(const FontFact& font) {
  std::unique_ptr<Font> made(
      font.alpha.empty()
          ? new Font(font.picture.c_str(), font.glyphs.c_str(), font.spaceWidth, font.spacing)
          : Font::FontWithAlpha(font.picture.c_str(), font.alpha.c_str(), font.glyphs.c_str(),
                                font.spaceWidth, font.spacing));
  if (made->NotReady() != 0) return Fail(font.picture, "does not make a usable font with its glyph list");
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
  if (chdir(old) != 0) std::perror("mkdata: chdir back");
  return ok;
}

}  // namespace mkdata
