/*
 * Builds the match's bitmap fonts from one table and keeps them in a process-wide array of slots
 * that the drawing helpers are handed fonts from. InitFonts empties the slots, creates a font per
 * table row and, only when all are ready, uploads their atlases; so it has to run before GetFont
 * can return anything but null. FreeFonts deletes the fonts, after which pointers obtained earlier
 * from GetFont are dangling.
 */
#include "game/hud/game_fonts.h"

#include <cstdint>
#include <string>

#include "engine/font.h"
#include "engine/texture.h"
#include "game/log.h"
#include "host/text1251.h"

namespace {

Font* g_fonts[kFontSlots] = {};

struct FontRow {
  int slot;
  const char* failure;
  const char* image;
  const char* alpha;  // null: a single image
  const char* glyphs;
  int spaceWidth;
  int spacing;
};

constexpr const char* kLatinGlyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The table holds c_str() pointers into the glyph strings, so the strings are static too and are
// declared first: they must be complete before the rows are initialised and must outlive them.
const FontRow* Rows(int& count) {
  static const std::string normal = std::string(kLatinGlyphs) + "0123456789!'#@$";
  static const std::string menu = std::string(kLatinGlyphs) + "1234567890.!?";
  static const std::string normal1 =
      std::string("0123456789!?'\",.:") +
      W1251F("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя-");
  static const std::string big = std::string(W1251F("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ")) + "0123456789!?.,:";
  static const FontRow rows[] = {
      {kFontNormal, "[FONT_NORMAL] Failed", "bitmaps.dat/fonts/normal.jpg",
       "bitmaps.dat/fonts/normala.jpg", normal.c_str(), 8, 0},
      {kFontAmmo, "[FONT_AMMO] Failed", "bitmaps.dat/fonts/afont.tga", "bitmaps.dat/fonts/afontA.tga",
       "1234567890", 8, 1},
      {kFontMenu, "[FONT_MENU] Failed", "bitmaps.dat/bitmaps/menu/budhand.jpg",
       "bitmaps.dat/bitmaps/menu/budhand.jpg", menu.c_str(), 16, 0},
      {kFontMenuHigh, "[FONT_MENUHI] Failed", "bitmaps.dat/bitmaps/menu/budhand.jpg",
       "bitmaps.dat/bitmaps/menu/budhand.jpg", menu.c_str(), 16, 0},
      {kFontMenuSmall, "[FONT_MENUSMALL] Failed", "bitmaps.dat/bitmaps/menu/budhand1.jpg",
       "bitmaps.dat/bitmaps/menu/budhand1.jpg", menu.c_str(), 8, 0},
      {kFontTime, "[FONT_TIME] Failed", "bitmaps.dat/fonts/timefont.tga",
       "bitmaps.dat/fonts/timefont.tga", "1234567890:", 8, 1},
      {kFontNormal1, "[FONT_NORMAL1] Failed", "data/game/font2.tga", nullptr, normal1.c_str(), 4, -3},
      {kFontBig, "[FONT_BIGFONT] Failed", "data/game/bigfont2.tga", nullptr, big.c_str(), 20, 0},
  };
  count = int(sizeof rows / sizeof rows[0]);
  return rows;
}

// The slots whose atlases go to the device, in upload order.
constexpr int kUploadOrder[] = {kFontNormal, kFontAmmo, kFontMenu, kFontMenuHigh,
                                kFontTime, kFontNormal1, kFontBig};

}  // namespace

// Slot 0 is in range but has no table row, so it gives null, while -1 or 9 falls back to the
// normal font.
Font* GetFont(int i) { return i >= 0 && i < kFontSlots ? g_fonts[i] : g_fonts[kFontNormal]; }

int InitFonts(Log* log, RenderDevice* device) {
  FreeFonts();
  int count = 0;
  const FontRow* rows = Rows(count);
  for (int r = 0; r < count; ++r) {
    const FontRow& row = rows[r];
    Font* font = row.alpha != nullptr
                     ? Font::FontWithAlpha(row.image, row.alpha, row.glyphs, row.spaceWidth, row.spacing)
                     : new Font(row.image, row.glyphs, row.spaceWidth, row.spacing);
    // A failure ends the loop before any upload. Fonts from earlier rows stay in their slots until
    // FreeFonts or the next InitFonts.
    if (font == nullptr || font->NotReady()) {
      delete font;
      if (log != nullptr) log->Printf("%s", row.failure);
      return 0;
    }
    g_fonts[row.slot] = font;
  }
  for (int slot : kUploadOrder)
    if (g_fonts[slot] != nullptr && g_fonts[slot]->atlas != nullptr) g_fonts[slot]->atlas->Upload(device);
  return 1;
}

void FreeFonts() {
  // Iterating by reference lets each slot be nulled, so a second call deletes nothing twice.
  for (Font*& font : g_fonts) {
    delete font;
    font = nullptr;
  }
}

float FontTextWidth(const Font* font, const char* text) {
  return font != nullptr ? font->TextWidth(text) : 0.0f;
}

void FontPrint(Font* font, RenderDevice* device, float x, float y, float scale, const char* text) {
  if (font == nullptr || text == nullptr) return;
  // The scale belongs to the shared font object, so it is put back for the next user. The casts
  // drop the fraction towards zero: x = 10.9 prints at 10.
  const float own = font->scale;
  font->scale = scale;
  // Positions are whole pixels, as the printf-style drawing takes them.
  font->Print(device, float(std::int32_t(x)), float(std::int32_t(y)), text);
  font->scale = own;
}
