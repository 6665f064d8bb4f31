// The files of the data set as they are made: loose files by path, and the
// entries of each archive by inner path.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "tools/mkdata/sounds.h"

namespace mkdata {

struct DataSet {
  std::vector<NamedFile> loose;                              // relative to OUTDIR
  std::map<std::string, std::vector<NamedFile>> archives;   // "sound.dat" -> entries

  void AddLoose(std::vector<NamedFile> files);
  void AddToArchive(const std::string& archive, std::vector<NamedFile> files);
};

// Writes the loose files under outDir; false (with a message on standard
// error naming the file) when one cannot be written.
bool WriteLoose(const DataSet& set, const std::string& outDir);

}  // namespace mkdata
