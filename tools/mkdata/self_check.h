// Reads the written data set back through the program's own readers and
// names the first file that does not pass.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "tools/mkdata/data_set.h"

namespace mkdata {

// A font as the program makes it: its picture, its alpha picture (empty when
// the picture carries alpha itself) and its glyph list.
struct FontFact {
  std::string picture, alpha, glyphs;
};

struct CheckFacts {
  std::vector<FontFact> fonts;
  // Archive path ("graphics.dat/models/male1/model.pvf") -> the vertex count
  // its mesh has, which the animation must match.
  std::map<std::string, int> pvfVertices;
  // Archive path of a waypoint.dat -> the number of paths written into it.
  std::map<std::string, int> waypointPaths;
  // The resource index's counts.
  int levels = 0, models = 0;
};

// Runs inside outDir (where the program finds its files): every archive entry
// and loose file reads back as written through lstream, every picture
// decodes, every sound loads as a WAV, every vertex animation loads with its
// mesh's vertex count, and every font's picture cuts into exactly its glyphs
// and fits its atlas; the resource index lists the levels and models, whose
// files all open, every level.ldf reads whole and every waypoint.dat keeps
// all its paths. False with a message on standard error naming the file.
bool SelfCheck(const DataSet& set, const std::string& outDir, const CheckFacts& facts);

}  // namespace mkdata
