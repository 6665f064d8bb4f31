// The match's bitmap fonts: nine process-wide slots (slot 0 never filled),
// loaded for every match and freed at its end. Drawing and measuring go
// through the helpers below, which do nothing with a missing font.
#pragma once
#include <cstdint>

class Font;
class Log;
class RenderDevice;

inline constexpr int kFontSlots = 9;
inline constexpr int kFontNormal = 1;     // the fallback of GetFont
inline constexpr int kFontAmmo = 2;       // magazine count
inline constexpr int kFontTime = 3;       // match clock
inline constexpr int kFontMenu = 4;
inline constexpr int kFontMenuHigh = 5;
inline constexpr int kFontMenuSmall = 6;
inline constexpr int kFontNormal1 = 7;    // ticker, scoreboard, name tags, end text
inline constexpr int kFontBig = 8;        // centre lines

// Slot i for 0 to 8 (null when empty or failed), slot 1 for any other i.
Font* GetFont(int i);

// Creates the fonts in their table's order, each tested right away: the
// first that is not ready is deleted (its slot stays null), its failure text
// goes to the log and 0 is returned. With all ready, the atlases of slots 1,
// 2, 4, 5, 3, 7 and 8 are uploaded (slot 6 is not) and 1 is returned. Fonts
// of an earlier call are freed first.
int InitFonts(Log* log, RenderDevice* device);

// Deletes every filled slot.
void FreeFonts();

// Width of the text at the font's scale, truncated to whole pixels by
// callers that centre; 0 without a font or text.
float FontTextWidth(const Font* font, const char* text);
// Draws the text (not a format) at (x, y) with the font at the given scale,
// restoring the font's own scale after; nothing without a font.
void FontPrint(Font* font, RenderDevice* device, float x, float y, float scale, const char* text);
