#include "tools/mkdata/fonts.h"

#include <cstdio>

#include "host/text1251.h"
#include "tools/mkdata/glyph_strips.h"
#include "tools/writers/tga_writer.h"

namespace mkdata {
namespace {

std::string Range(int first, int last) {
  std::string s;
  for (int b = first; b <= last; ++b) s.push_back(char(b));
  return s;
}

const char kLatin[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A strip as a 32-bit TGA with alpha, after checking it cuts into its glyphs.
bool AddTga(std::vector<NamedFile>& out, const std::string& path, const std::string& glyphs,
            const StripStyle& style) {
  Canvas strip = RenderGlyphStrip(glyphs, style);
  if (strip.width() == 0) return false;
  if (CountRuns(strip, 1) != int(glyphs.size())) {
    std::fprintf(stderr, "mkdata: font %s cuts into %d glyphs, not %zu\n", path.c_str(),
                 CountRuns(strip, 1), glyphs.size());
    return false;
  }
  out.push_back({path, writers::EncodeTga(strip.width(), strip.height(), strip.Bgra())});
  return true;
}

}  // namespace

std::string MenuFont1Glyphs() {
  return std::string(kLatin) + "!?',.:" + Range(0xC0, 0xFE) + "\xBF\x10";
}
std::string MenuFont2Glyphs() {
  return std::string(kLatin) + "!?'\",.:" + Range(0xC0, 0xFE) + "\xBF-|";
}
std::string GameFontGlyphs() {
  return std::string("0123456789!?'\",.:") + Range(0xC0, 0xDF) + Range(0xE0, 0xFE) + "\xBF-";
}
std::string BigFontGlyphs() { return Range(0xC0, 0xDF) + "0123456789!?.,:"; }

bool MakeFonts(FontFiles& out) {
  StripStyle menu1;  // product box and logo screens: large, warm, outlined
  menu1.pixelSize = 22;
  menu1.height = 30;
  menu1.baseline = 23;
  menu1.face = Hex(0xFFF2C0);
  menu1.gradientBottom = Hex(0xE08A1E);
  menu1.edge = Hex(0x301000);
  StripStyle menu2;  // every other screen: smaller
  menu2.fontFile = "DejaVuSansCondensed-Bold.ttf";
  menu2.pixelSize = 16;
  menu2.height = 22;
  menu2.baseline = 17;
  menu2.face = Hex(0xFFFFFF);
  menu2.gradientBottom = Hex(0xC8D8FF);
  menu2.edge = Hex(0x101830);
  StripStyle game;  // ticker, scoreboard, name tags
  game.fontFile = "DejaVuSansCondensed-Bold.ttf";
  game.pixelSize = 14;
  game.height = 19;
  game.baseline = 15;
  StripStyle big;  // centre lines
  big.pixelSize = 36;
  big.height = 46;
  big.baseline = 37;
  big.outline = 2;
  big.face = Hex(0xFFE040);
  big.gradientBottom = Hex(0xFF6A00);
  big.edge = Hex(0x200000);
  return AddTga(out.loose, "data/menu/font1.tga", MenuFont1Glyphs(), menu1) &&
         AddTga(out.loose, "data/menu/font2.tga", MenuFont2Glyphs(), menu2) &&
         AddTga(out.loose, "data/game/font2.tga", GameFontGlyphs(), game) &&
         AddTga(out.loose, "data/game/bigfont2.tga", BigFontGlyphs(), big);
}

}  // namespace mkdata
