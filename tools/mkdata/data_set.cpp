/*
 * Collects generated files in memory, then writes the loose ones in the order they were added.
 */
#include "tools/mkdata/data_set.h"

#include <cstdio>

namespace mkdata {

void DataSet::AddLoose(std::vector<NamedFile> files) {
  for (auto& f : files) loose.push_back(std::move(f));
}

void DataSet::AddToArchive(const std::string& archive, std::vector<NamedFile> files) {
  // Creates the archive's list on first use; later calls append, and repeated paths are kept.
  auto& entries = archives[archive];
  for (auto& f : files) entries.push_back(std::move(f));
}

bool WriteLoose(const DataSet& set, const std::string& outDir) {
  for (const NamedFile& f : set.loose) {
    std::string path = outDir + "/" + f.path;
    // Stops at the first failure, leaving earlier files on disk.
    if (!writers::WriteFileBytes(path, f.bytes)) {
      std::fprintf(stderr, "mkdata: cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace mkdata
