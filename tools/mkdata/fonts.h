// The glyph strips of every font the program loads, in each font's glyph list.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "tools/mkdata/glyph_strips.h"

#include "tools/mkdata/self_check.h"
#include "tools/mkdata/sounds.h"

class Image;

namespace mkdata {

struct FontFiles {
  std::vector<NamedFile> loose;     // data/menu/*.tga, data/game/*.tga
  std::vector<NamedFile> bitmaps;   // bitmaps.dat entries (fonts/*, bitmaps/menu/*)
  // Where each font's glyphs were drawn, by the picture's path as the
  // program opens it (FontFact::picture).
  std::map<std::string, GlyphCells> cells;
};

// false (with a message naming the font) when a strip cannot be made or does
// not cut into exactly its glyph count.
bool MakeFonts(FontFiles& out);

// The runs of columns the program cuts out of a strip (format 32, alpha in
// byte 3) at the threshold its cut picks, over the whole strip; empty when
// no threshold gives the glyph list's count.
GlyphCells CutRuns(const Image& strip, const std::string& glyphs);

// True when there are as many runs as cells and each run lies in its cell.
bool RunsInCells(const GlyphCells& runs, const GlyphCells& cells);

// Every font as the program loads it (paths as the program names them).
std::vector<FontFact> FontFacts();

// The glyph lists, as Windows-1251 bytes with я as 0xBF.
std::string MenuFont1Glyphs();
std::string MenuFont2Glyphs();
std::string GameFontGlyphs();
std::string BigFontGlyphs();
std::string NormalFontGlyphs();  // fonts/normal.jpg
std::string HandFontGlyphs();    // bitmaps/menu/budhand.jpg, budhand1.jpg

}  // namespace mkdata
