// Packs the data set's archives with the archive writer and checks every
// entry back through the program's own stream.
#pragma once
#include <string>

#include "tools/mkdata/data_set.h"

namespace mkdata {

// Writes OUTDIR/<archive> for every archive of the set; false with a message
// on standard error naming the archive when one cannot be written.
bool WriteArchives(const DataSet& set, const std::string& outDir);

// Reads every archive entry and loose file back (archives through lstream
// from within outDir) and compares the bytes; false with a message naming
// the first file that differs.
bool CheckWritten(const DataSet& set, const std::string& outDir);

// The entry flags a file gets: never compress what is already compressed
// (JPEG), encipher by a hash of the path, so every combination occurs.
unsigned EntryFlagsFor(const std::string& innerPath);

}  // namespace mkdata
