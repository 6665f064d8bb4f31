#include "tools/mkdata/fonts.h"

#include <cstdio>

#include "host/text1251.h"
#include "tools/mkdata/glyph_strips.h"
#include "tools/mkdata/pictures.h"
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

// The same strip as grey pictures: colour on black, and its alpha as grey.
Canvas OnBlack(const Canvas& strip) {
  Canvas c(strip.width(), strip.height(), Hex(0x000000));
  for (int y = 0; y < strip.height(); ++y)
    for (int x = 0; x < strip.width(); ++x) c.Blend(x, y, strip.at(x, y));
  return c;
}
Canvas AlphaAsGrey(const Canvas& strip) {
  Canvas c(strip.width(), strip.height());
  for (int y = 0; y < strip.height(); ++y)
    for (int x = 0; x < strip.width(); ++x) {
      float a = strip.at(x, y).a;
      c.at(x, y) = Rgba{a, a, a, 1};
    }
  return c;
}
// The strip's luminance taken as alpha, as a font whose alpha is its own picture sees it.
Canvas LuminanceAsAlpha(const Canvas& picture) {
  Canvas c = picture;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      Rgba& p = c.at(x, y);
      p.a = 0.299f * p.r + 0.587f * p.g + 0.114f * p.b;
    }
  return c;
}

bool Cuts(const Canvas& alphaCarrier, std::size_t glyphs, const std::string& path) {
  for (int t = 1; t < 255; ++t)
    if (CountRuns(alphaCarrier, t) == int(glyphs)) return true;
  std::fprintf(stderr, "mkdata: font %s does not cut into its %zu glyphs at any threshold\n", path.c_str(), glyphs);
  return false;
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
std::string NormalFontGlyphs() { return std::string(kLatin) + "!'#@$"; }
std::string HandFontGlyphs() {
  return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890.!?";
}

std::vector<FontFact> FontFacts() {
  const std::string normal = "bitmaps.dat/fonts/normal", ammo = "bitmaps.dat/fonts/afont";
  const std::string clock = "bitmaps.dat/fonts/timefont.tga", hand = "bitmaps.dat/bitmaps/menu/budhand";
  return {{"data/menu/font1.tga", "", MenuFont1Glyphs(), 8, -3},
          {"data/menu/font2.tga", "", MenuFont2Glyphs(), 4, -3},
          {"data/game/font2.tga", "", GameFontGlyphs(), 4, -3},
          {"data/game/bigfont2.tga", "", BigFontGlyphs(), 20, 0},
          {normal + ".jpg", normal + "a.jpg", NormalFontGlyphs(), 8, 0},
          {ammo + ".tga", ammo + "A.tga", "1234567890", 8, 1},
          {clock, clock, "1234567890:", 8, 1},
          {hand + ".jpg", hand + ".jpg", HandFontGlyphs(), 16, 0},
          {hand + "1.jpg", hand + "1.jpg", HandFontGlyphs(), 8, 0}};
}

bool MakeFonts(FontFiles& out) {
  StripStyle menu1;  // product box and logo screens: large, warm, outlined
  menu1.pixelSize = 22;
  menu1.height = 30;
  menu1.baseline = 23;
  menu1.face = Hex(0xFFF2C0);
  menu1.gradientBottom = Hex(0xE08A1E);
  menu1.edge = Hex(0x301000);
  StripStyle menu2;  // every other screen: smaller
  menu2.fontFile = "DejaVuSans-Bold.ttf";
  menu2.pixelSize = 16;
  menu2.height = 22;
  menu2.baseline = 17;
  menu2.face = Hex(0xFFFFFF);
  menu2.gradientBottom = Hex(0xC8D8FF);
  menu2.edge = Hex(0x101830);
  StripStyle game;  // ticker, scoreboard, name tags
  game.fontFile = "DejaVuSans-Bold.ttf";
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
  if (!AddTga(out.loose, "data/menu/font1.tga", MenuFont1Glyphs(), menu1) ||
      !AddTga(out.loose, "data/menu/font2.tga", MenuFont2Glyphs(), menu2) ||
      !AddTga(out.loose, "data/game/font2.tga", GameFontGlyphs(), game) ||
      !AddTga(out.loose, "data/game/bigfont2.tga", BigFontGlyphs(), big))
    return false;

  // Fonts stored as a colour picture and a separate grey alpha picture; wide
  // black gaps keep JPEG's ringing below the cut threshold.
  StripStyle normal;
  normal.pixelSize = 16;
  normal.height = 22;
  normal.baseline = 17;
  normal.gap = 5;
  normal.face = Hex(0xFFFFFF);
  normal.gradientBottom = Hex(0xB0C0FF);
  Canvas normalStrip = RenderGlyphStrip(NormalFontGlyphs(), normal);
  if (normalStrip.width() == 0 || !Cuts(normalStrip, NormalFontGlyphs().size(), "fonts/normal.jpg")) return false;
  out.bitmaps.push_back({"fonts/normal.jpg", Jpeg(OnBlack(normalStrip), 98)});
  out.bitmaps.push_back({"fonts/normala.jpg", JpegGrey(AlphaAsGrey(normalStrip), 98)});

  StripStyle ammo;  // the magazine count: large digits
  ammo.pixelSize = 22;
  ammo.height = 28;
  ammo.baseline = 23;
  ammo.face = Hex(0xFFD040);
  ammo.edge = Hex(0x402000);
  Canvas ammoStrip = RenderGlyphStrip("1234567890", ammo);
  if (ammoStrip.width() == 0 || !Cuts(ammoStrip, 10, "fonts/afont.tga")) return false;
  Canvas ammoColour = OnBlack(ammoStrip), ammoAlpha = AlphaAsGrey(ammoStrip);
  writers::TgaOptions rgb24{24, false, true};
  out.bitmaps.push_back({"fonts/afont.tga", writers::EncodeTga(ammoColour.width(), ammoColour.height(), ammoColour.Bgra(), rgb24)});
  out.bitmaps.push_back({"fonts/afontA.tga", writers::EncodeTga(ammoAlpha.width(), ammoAlpha.height(), ammoAlpha.Bgra(), rgb24)});

  StripStyle clock;  // the match clock: its own luminance is its alpha
  clock.pixelSize = 16;
  clock.height = 20;
  clock.baseline = 16;
  clock.outline = 0;
  clock.face = Hex(0xE0FFE0);
  Canvas clockPicture = OnBlack(RenderGlyphStrip("1234567890:", clock));
  if (clockPicture.width() == 0 || !Cuts(LuminanceAsAlpha(clockPicture), 11, "fonts/timefont.tga")) return false;
  out.bitmaps.push_back({"fonts/timefont.tga", writers::EncodeTga(clockPicture.width(), clockPicture.height(), clockPicture.Bgra(), rgb24)});

  // The hand-lettered menu fonts, large and small: bright letters on black,
  // their luminance taken as alpha.
  const struct { const char* path; int size, height, baseline; } hands[] = {
      {"bitmaps/menu/budhand.jpg", 30, 40, 31}, {"bitmaps/menu/budhand1.jpg", 16, 22, 17}};
  for (const auto& h : hands) {
    StripStyle hand;
    hand.fontFile = "DejaVuSerif-Bold.ttf";
    hand.pixelSize = h.size;
    hand.height = h.height;
    hand.baseline = h.baseline;
    hand.outline = 0;
    hand.gap = 6;
    hand.face = Hex(0xFFF4D0);
    hand.gradientBottom = Hex(0xFFB040);
    Canvas picture = OnBlack(RenderGlyphStrip(HandFontGlyphs(), hand));
    if (picture.width() == 0 || !Cuts(LuminanceAsAlpha(picture), HandFontGlyphs().size(), h.path)) return false;
    out.bitmaps.push_back({h.path, Jpeg(picture, 98)});
  }
  return true;
}

}  // namespace mkdata
