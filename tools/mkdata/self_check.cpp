#include "tools/mkdata/self_check.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "game/pvf.h"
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
  if (HasSuffix(path, ".wav")) {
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
  if (chdir(old) != 0) std::perror("mkdata: chdir back");
  return ok;
}

}  // namespace mkdata
