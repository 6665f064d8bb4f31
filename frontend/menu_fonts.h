// The two menu fonts every screen draws with: their strip files, glyph lists
// (characters in strip order, Windows-1251 bytes), space widths and spacing.
#pragma once
#include <cstdint>

struct MenuFontSpec {
  const char* file;
  const char* glyphs;
  std::int32_t spaceWidth;
  std::int32_t spacing;
};

// Menu font 1: A-Z, a-z, 0-9, ! ? ' , . : then А-Я, а-ю, я (0xBF) and 0x10.
inline constexpr int kMenuFont1Glyphs = 133;
// Menu font 2: A-Z, a-z, 0-9, ! ? ' " , . : then А-Я, а-ю, я (0xBF), - and |.
inline constexpr int kMenuFont2Glyphs = 135;

extern const MenuFontSpec kMenuFont1;
extern const MenuFontSpec kMenuFont2;
