#include "frontend/menu_fonts.h"

#include <array>
#include <string_view>

namespace {

// Latin letters, digits, the given punctuation, the Cyrillic run 0xC0-0xFE,
// 0xBF (the fonts' я) and the given tail, NUL-terminated.
template <std::size_t N>
constexpr std::array<char, N + 1> GlyphList(std::string_view punctuation, std::string_view tail) {
  std::array<char, N + 1> out{};
  std::size_t n = 0;
  for (char c = 'A'; c <= 'Z'; ++c) out[n++] = c;
  for (char c = 'a'; c <= 'z'; ++c) out[n++] = c;
  for (char c = '0'; c <= '9'; ++c) out[n++] = c;
  for (char c : punctuation) out[n++] = c;
  for (int b = 0xC0; b <= 0xFE; ++b) out[n++] = static_cast<char>(b);
  out[n++] = static_cast<char>(0xBF);
  for (char c : tail) out[n++] = c;
  return n == N ? out : std::array<char, N + 1>{};  // a wrong count leaves the list empty
}

constexpr auto kGlyphs1 = GlyphList<kMenuFont1Glyphs>("!?',.:", "\x10");
constexpr auto kGlyphs2 = GlyphList<kMenuFont2Glyphs>("!?'\",.:", "-|");
static_assert(kGlyphs1[0] == 'A' && kGlyphs1[kMenuFont1Glyphs - 1] == '\x10');
static_assert(kGlyphs2[0] == 'A' && kGlyphs2[kMenuFont2Glyphs - 1] == '|');

}  // namespace

const MenuFontSpec kMenuFont1 = {"data/menu/font1.tga", kGlyphs1.data(), 8, -3};
const MenuFontSpec kMenuFont2 = {"data/menu/font2.tga", kGlyphs2.data(), 4, -3};
