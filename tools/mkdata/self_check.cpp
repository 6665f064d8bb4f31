#include "tools/mkdata/self_check.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "engine/font_strip.h"
#include "game/pvf.h"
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

bool CheckOne(const std::string& path, const CheckFacts& facts) {
  if (HasSuffix(path, ".jpg") || HasSuffix(path, ".tga") || HasSuffix(path, ".bmp")) {
    Image image;
    if (image.Load(path.c_str()) != 1 || image.Failed() || image.width <= 0)
      return Fail(path, "does not decode as a picture");
  } else if (HasSuffix(path, ".wav")) {
    WavSound sound;
    if (!ReadWavFile(path.c_str(), sound)) return Fail(path, "does not load as a sound");
  } else if (HasSuffix(path, ".pvf")) {
    PvfModel model;
    if (LoadPVF(&model, path.c_str(), nullptr) != 1) return Fail(path, "does not load as a vertex animation");
    auto it = facts.pvfVertices.find(path);
    if (it != facts.pvfVertices.end() && model.vertexCount != it->second)
      return Fail(path, "has a vertex count other than its mesh's");
  }
  return true;
}

// Cuts a font's picture as the program does: alpha from the alpha picture's
// grey (or the picture's own alpha), then the threshold search and the atlas.
bool CheckFont(const FontFact& font) {
  Image colour;
  if (colour.Load(font.picture.c_str()) != 1) return Fail(font.picture, "does not decode");
  colour.ConvertTo(32);
  if (!font.alpha.empty()) {
    Image alpha;
    if (alpha.Load(font.alpha.c_str()) != 1) return Fail(font.alpha, "does not decode");
    if (alpha.width != colour.width || alpha.height != colour.height) alpha.Resize(colour.width, colour.height);
    alpha.ConvertTo(9);
    if (alpha.Failed() || colour.Failed()) return Fail(font.alpha, "cannot be merged");
    for (int y = 0; y < colour.height; ++y)
      for (int x = 0; x < colour.width; ++x)
        colour.pixels[y * colour.pitch + x * 4 + 3] = alpha.pixels[y * alpha.pitch + x];
  }
  std::vector<GlyphRecord> glyphs(256);
  std::int64_t area = 0;
  if (FindGlyphThreshold(ColumnAlpha(colour), colour.height, font.glyphs, glyphs.data(), &area) == 0)
    return Fail(font.picture, "does not cut into exactly its glyphs");
  if (AtlasSide(area) == 0) return Fail(font.picture, "has too many glyph pixels for its atlas");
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
