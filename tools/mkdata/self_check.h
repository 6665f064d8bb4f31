// Reads the written data set back through the program's own readers and
// names the first file that does not pass.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "tools/mkdata/data_set.h"
#include "tools/mkdata/glyph_strips.h"
#include "tools/mkdata/probes.h"

namespace mkdata {

// A font as the program makes it: its picture, its alpha picture (empty when
// the picture carries alpha itself) and its glyph list.
struct FontFact {
  std::string picture, alpha, glyphs;
  int spaceWidth = 8, spacing = 0;
  GlyphCells cells;  // where the kit drew each glyph in the strip
  // When nonzero, every glyph must advance at least this many pixels at the
  // font's spacing, its face clear of the face printed after it.
  int minAdvance = 0;
};

// A vertex animation and the model whose first mesh object it moves.
struct AnimatedModelFact {
  std::string model;  // "graphics.dat/models/male1/model.3ds"
  bool welded;        // compared after welding at 0.0001 (bodies) or raw (rifles)
};

struct CheckFacts {
  std::vector<FontFact> fonts;
  // Archive path of a PVF -> the model whose mesh it must match.
  std::map<std::string, AnimatedModelFact> animations;
  // Model path -> texture directory, where it is not the model's own directory.
  std::map<std::string, std::string> textureDirectories;
  // Archive path of a waypoint.dat -> the number of paths written into it.
  std::map<std::string, int> waypointPaths;
  // The resource index's counts.
  int levels = 0, models = 0;
  // Texels faces must show and points inside closed solids.
  Probes probes;
};

// Runs inside outDir (where the program finds its files): every archive entry
// and loose file reads back as written through lstream, every picture
// decodes, every sound loads as a WAV, every 3DS model loads with a mesh
// object and its textures, every vertex animation loads with its mesh's
// vertex count, and every font is made as the program makes it, with each
// glyph cut where it was drawn and printed as drawn; probed faces show the
// texels painted for them and closed solids face outward; the resource index lists the levels and models, whose
// files all open, every level.ldf reads whole and every waypoint.dat keeps
// all its paths. False with a message on standard error naming the file.
bool SelfCheck(const DataSet& set, const std::string& outDir, const CheckFacts& facts);

}  // namespace mkdata
