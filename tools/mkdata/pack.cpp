/*
 * Writes the archives of a DataSet and can read the whole set back to compare it byte for byte.
 * Entry flags and seeds depend only on paths and archive order, which keeps the output repeatable.
 * CheckWritten needs both the archives and the loose files on disk, so it has to come after both
 * have been written.
 */
#include "tools/mkdata/pack.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/archive_entry.h"
#include "platform/lstream.h"
#include "tools/writers/archive_writer.h"

namespace mkdata {
namespace {

// Only s is lowered, so suffix must be given in lower case.
bool EndsWithNoCase(const std::string& s, const char* suffix) {
  std::size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char a = s[s.size() - n + i], b = suffix[i];
    if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// Runs the check from inside outDir, where the program finds its archives.
class InDirectory {
 public:
  // The old directory is saved before the change. If it cannot be read, old_ stays empty and the
  // destructor does not try to go back.
  explicit InDirectory(const std::string& dir) {
    if (getcwd(old_, sizeof old_) == nullptr) old_[0] = '\0';
    ok_ = chdir(dir.c_str()) == 0;
  }
  ~InDirectory() {
    if (old_[0] != '\0' && chdir(old_) != 0) std::perror("mkdata: chdir back");
  }
  bool ok() const { return ok_; }

 private:
  char old_[4096];
  bool ok_ = false;
};

// Finds the size by seeking to the end, then resizes out to it, so a reused buffer keeps no tail
// from a longer file.
bool ReadThrough(const std::string& path, std::vector<unsigned char>& out) {
  lstream in(path.c_str());
  if (in.Fail() || !in.IsOpen()) return false;
  in.Seek(0, 2);
  long size = in.Tell();
  in.Seek(0, 0);
  if (size < 0) return false;
  out.resize(std::size_t(size));
  if (size > 0) in.Read(out.data(), out.size());
  return true;
}

}  // namespace

// One bit of a path hash decides on kArchiveEntryIce, which mixes both kinds in a repeatable way.
// JPEG data is already compressed, so it is not compressed again.
unsigned EntryFlagsFor(const std::string& innerPath) {
  unsigned hash = 2166136261u;
  for (unsigned char c : innerPath) hash = (hash ^ c) * 16777619u;
  unsigned flags = (hash >> 7) & 1u ? kArchiveEntryIce : 0u;
  if (!EndsWithNoCase(innerPath, ".jpg")) flags |= kArchiveEntryCompressed;
  return flags;
}

bool WriteArchives(const DataSet& set, const std::string& outDir) {
  std::uint32_t seed = 1;
  for (const auto& [name, files] : set.archives) {
    std::vector<ArchiveWriterEntry> entries;
    for (const NamedFile& f : files) {
      ArchiveWriterEntry e;
      e.path = f.path;
      e.bytes = f.bytes;
      e.flags = EntryFlagsFor(f.path);
      e.fileTime = 0x01DB5A0000000000ull;  // one fixed time: the same bytes every run
      entries.push_back(std::move(e));
    }
    ArchiveWriterOptions options;
    // The first archive gets seed 1, the next 2, in the order of set.archives.
    options.seed = seed++;
    std::string error;
    if (!WriteArchive(outDir + "/" + name, entries, options, &error)) {
      std::fprintf(stderr, "mkdata: cannot write %s: %s\n", name.c_str(), error.c_str());
      return false;
    }
  }
  return true;
}

bool CheckWritten(const DataSet& set, const std::string& outDir) {
  InDirectory here(outDir);
  if (!here.ok()) {
    std::fprintf(stderr, "mkdata: cannot enter %s\n", outDir.c_str());
    return false;
  }
  std::vector<unsigned char> back;
  for (const auto& [name, files] : set.archives)
    for (const NamedFile& f : files) {
      // Archive name and inner path form one path, relative to outDir like the loose paths below.
      std::string path = name + "/" + f.path;
      if (!ReadThrough(path, back) || back != f.bytes) {
        std::fprintf(stderr, "mkdata: check failed: %s does not read back as written\n", path.c_str());
        return false;
      }
    }
  for (const NamedFile& f : set.loose)
    if (!ReadThrough(f.path, back) || back != f.bytes) {
      std::fprintf(stderr, "mkdata: check failed: %s does not read back as written\n", f.path.c_str());
      return false;
    }
  return true;
}

}  // namespace mkdata
