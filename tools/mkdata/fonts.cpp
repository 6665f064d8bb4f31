#include "tools/mkdata/fonts.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/font.h"
#include "platform/merge_alpha.h"
#include "engine/font_strip.h"
#include "host/text1251.h"
#include "platform/codecs/jpeg.h"
#include "platform/image.h"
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

// The menu fonts print each glyph three columns back over the one before.
constexpr int kMenuSpacing = -3;
// So that even bars and stops stay apart: ten of them span 40 pixels or more.
constexpr int kMenuMinAdvance = 4;
// The in-game font prints at the same spacing; its least advance (the
// apostrophe's) keeps stops and quotes apart. At 13 pixels, typeface
// advances keep fifteen of its widest letter inside a 256-pixel name tag.
constexpr int kGameSpacing = -3;
constexpr int kGamePixelSize = 13;
constexpr int kGameMinAdvance = 4;

const char kLatin[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A strip as a 32-bit TGA with alpha, after checking it cuts into its glyphs.
bool AddTga(FontFiles& files, const std::string& path, const std::string& glyphs, const StripStyle& style) {
  std::vector<NamedFile>& out = files.loose;
  GlyphCells cells;
  Canvas strip = RenderGlyphStrip(glyphs, style, &cells);
  files.cells[path] = cells;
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

// The picture the program loads from stored JPEG bytes.
std::unique_ptr<Image> DecodeStored(const writers::Bytes& bytes) {
  JpegOptions options;
  if (!JpegDecodeMemory(&options, bytes.data(), bytes.size())) return nullptr;
  const int w = JpegResultWidth(), h = JpegResultHeight();
  auto image = std::make_unique<Image>(w, h, IMG_RGB888);
  if (!image->IsOk() || JpegResultBytesPerPixel() != 3) return nullptr;
  for (int y = 0; y < h; ++y)
    std::memcpy(image->pixels + std::ptrdiff_t(y) * image->pitch, JpegResultPixels() + std::ptrdiff_t(y) * w * 3,
                std::size_t(w) * 3);
  return image;
}

// Stores a strip as JPEG: the colour on black, and the alpha as a grey
// picture at `alphaPath` (or, when that is empty, the colour's own
// luminance serves as alpha). JPEG's ringing can leave a faint run of
// columns between two glyphs that the program's cut would take for a
// glyph, so the gaps widen until the stored pictures, decoded and cut as
// the program cuts them, give exactly the glyphs drawn.
bool StoreJpegStrip(FontFiles& out, const std::string& path, const std::string& alphaPath,
                    const std::string& glyphs, StripStyle style) {
  constexpr int kQuality = 100;
  for (int tries = 0; tries < 24; ++tries, ++style.gap) {
    GlyphCells cells;
    Canvas strip = RenderGlyphStrip(glyphs, style, &cells);
    if (strip.width() == 0) return false;
    writers::Bytes colour = Jpeg(OnBlack(strip), kQuality);
    writers::Bytes alpha = alphaPath.empty() ? colour : JpegGrey(AlphaAsGrey(strip), kQuality);
    std::unique_ptr<Image> c = DecodeStored(colour), a = DecodeStored(alpha);
    if (c == nullptr || a == nullptr || !MergeAlpha(c.get(), a.get())) continue;
    GlyphCells runs = CutRuns(*c, glyphs);
    if (!RunsInCells(runs, cells)) continue;
    out.bitmaps.push_back({path, std::move(colour)});
    if (!alphaPath.empty()) out.bitmaps.push_back({alphaPath, std::move(alpha)});
    out.cells["bitmaps.dat/" + path] = std::move(cells);
    return true;
  }
  std::fprintf(stderr, "mkdata: font %s never cuts into its %zu glyphs once stored\n", path.c_str(), glyphs.size());
  return false;
}

}  // namespace

GlyphCells CutRuns(const Image& strip, const std::string& glyphs) {
  const std::vector<std::uint8_t> column = ColumnAlpha(strip);
  std::vector<GlyphRecord> records(256);
  std::int64_t area = 0;
  const int t = FindGlyphThreshold(column, strip.height, glyphs, records.data(), &area);
  GlyphCells runs;
  if (t == 0) return runs;
  bool in = false;
  int start = 0;
  for (int x = 0; x < int(column.size()); ++x) {
    if (!in) {
      if (column[std::size_t(x)] <= t) continue;
      in = true;
      start = x;
    }
    if (column[std::size_t(x)] < t) {
      in = false;
      runs.push_back({start, x});
    }
  }
  if (in) runs.push_back({start, int(column.size())});
  return runs;
}

bool RunsInCells(const GlyphCells& runs, const GlyphCells& cells) {
  // Ringing may widen a glyph by a column or two into its own gap.
  constexpr int kSlack = 2;
  if (runs.size() != cells.size()) return false;
  for (std::size_t i = 0; i < runs.size(); ++i)
    if (runs[i][0] < cells[i][0] - kSlack || runs[i][1] > cells[i][1] + kSlack ||
        (i + 1 < cells.size() && runs[i][1] > cells[i + 1][0]) || (i > 0 && runs[i][0] < cells[i - 1][1]))
      return false;
  return true;
}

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
  return {{"data/menu/font1.tga", "", MenuFont1Glyphs(), 8, kMenuSpacing, {}, kMenuMinAdvance},
          {"data/menu/font2.tga", "", MenuFont2Glyphs(), 4, kMenuSpacing, {}, kMenuMinAdvance},
          {"data/game/font2.tga", "", GameFontGlyphs(), 4, kGameSpacing, {}, kGameMinAdvance},
          {"data/game/bigfont2.tga", "", BigFontGlyphs(), 20, 0, {}},
          {normal + ".jpg", normal + "a.jpg", NormalFontGlyphs(), 8, 0, {}},
          {ammo + ".tga", ammo + "A.tga", "1234567890", 8, 1, {}},
          {clock, clock, "1234567890:", 8, 1, {}},
          {hand + ".jpg", hand + ".jpg", HandFontGlyphs(), 16, 0, {}},
          {hand + "1.jpg", hand + "1.jpg", HandFontGlyphs(), 8, 0, {}}};
}

bool MakeFonts(FontFiles& out) {
  StripStyle menu1;  // product box and logo screens: large, warm, outlined
  menu1.pixelSize = 22;
  menu1.height = 30;
  menu1.baseline = 23;
  menu1.face = Hex(0xFFF2C0);
  menu1.gradientBottom = Hex(0xE08A1E);
  menu1.edge = Hex(0x301000);
  menu1.overlap = -kMenuSpacing;
  StripStyle menu2;  // every other screen: smaller
  menu2.fontFile = "DejaVuSans-Bold.ttf";
  menu2.pixelSize = 16;
  menu2.height = 22;
  menu2.baseline = 17;
  menu2.face = Hex(0xFFFFFF);
  menu2.gradientBottom = Hex(0xC8D8FF);
  menu2.edge = Hex(0x101830);
  menu2.overlap = -kMenuSpacing;
  StripStyle game;  // ticker, scoreboard, name tags
  game.fontFile = "DejaVuSans-Bold.ttf";
  game.pixelSize = kGamePixelSize;
  game.height = 19;
  game.baseline = 15;
  game.overlap = -kGameSpacing;
  StripStyle big;  // centre lines
  big.pixelSize = 36;
  big.height = 46;
  big.baseline = 37;
  big.outline = 2;
  big.face = Hex(0xFFE040);
  big.gradientBottom = Hex(0xFF6A00);
  big.edge = Hex(0x200000);
  if (!AddTga(out, "data/menu/font1.tga", MenuFont1Glyphs(), menu1) ||
      !AddTga(out, "data/menu/font2.tga", MenuFont2Glyphs(), menu2) ||
      !AddTga(out, "data/game/font2.tga", GameFontGlyphs(), game) ||
      !AddTga(out, "data/game/bigfont2.tga", BigFontGlyphs(), big))
    return false;

  // Stored as a colour picture and a separate grey alpha picture.
  StripStyle normal;
  normal.pixelSize = 16;
  normal.height = 22;
  normal.baseline = 17;
  normal.gap = 5;
  normal.face = Hex(0xFFFFFF);
  normal.gradientBottom = Hex(0xB0C0FF);
  if (!StoreJpegStrip(out, "fonts/normal.jpg", "fonts/normala.jpg", NormalFontGlyphs(), normal)) return false;

  StripStyle ammo;  // the magazine count: large digits
  ammo.pixelSize = 22;
  ammo.height = 28;
  ammo.baseline = 23;
  ammo.face = Hex(0xFFD040);
  ammo.edge = Hex(0x402000);
  Canvas ammoStrip = RenderGlyphStrip("1234567890", ammo, &out.cells["bitmaps.dat/fonts/afont.tga"]);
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
  Canvas clockPicture = OnBlack(RenderGlyphStrip("1234567890:", clock, &out.cells["bitmaps.dat/fonts/timefont.tga"]));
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
    if (!StoreJpegStrip(out, h.path, "", HandFontGlyphs(), hand)) return false;
  }
  return true;
}

}  // namespace mkdata
