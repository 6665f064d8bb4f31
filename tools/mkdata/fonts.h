// The glyph strips of every font the program loads, in each font's glyph list.
#pragma once
#include <string>
#include <vector>

#include "tools/mkdata/self_check.h"
#include "tools/mkdata/sounds.h"

namespace mkdata {

struct FontFiles {
  std::vector<NamedFile> loose;     // data/menu/*.tga, data/game/*.tga
  std::vector<NamedFile> bitmaps;   // bitmaps.dat entries (fonts/*, bitmaps/menu/*)
};

// false (with a message naming the font) when a strip cannot be made or does
// not cut into exactly its glyph count.
bool MakeFonts(FontFiles& out);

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
