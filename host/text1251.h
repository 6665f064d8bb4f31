// Windows-1251 text: the byte encoding of every text the program stores,
// draws or keeps in records. Sources are UTF-8; W1251("...") turns a literal
// into its 1251 bytes at compile time (a letter without a 1251 byte does not
// compile). W1251F("...") is the font form: the letter я is stored as 0xBF,
// as the glyph lists of the game and menu fonts have it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// Unicode code points of bytes 0x80..0xFF (0 for the one unassigned byte 0x98).
inline constexpr char32_t kHigh1251[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// The 1251 byte of a code point, or -1 when it has none.
constexpr int CodepointTo1251(char32_t cp) {
  if (cp < 0x80) return int(cp);
  for (int i = 0; i < 128; ++i)
    if (kHigh1251[i] == cp && cp != 0) return 0x80 + i;
  return -1;
}

// Decodes one UTF-8 sequence at s[i]; advances i. Returns 0xFFFFFFFF on a
// malformed sequence (i advances by one byte).
constexpr char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + std::size_t(extra) >= s.size()) {
    ++i;
    return 0xFFFFFFFFu;
  }
  char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k <= extra; ++k) {
    unsigned char d = static_cast<unsigned char>(s[i + std::size_t(k)]);
    if ((d & 0xC0) != 0x80) {
      ++i;
      return 0xFFFFFFFFu;
    }
    cp = (cp << 6) | (d & 0x3F);
  }
  i += std::size_t(extra) + 1;
  return cp;
}

// A literal converted at compile time; N bounds its length (1251 never
// needs more bytes than UTF-8).
template <std::size_t N>
struct Text1251 {
  char bytes[N] = {};
  std::size_t size = 0;
  constexpr const char* c_str() const { return bytes; }
  constexpr std::string_view view() const { return {bytes, size}; }
};

template <std::size_t N>
consteval Text1251<N> MakeText1251(const char (&utf8)[N], bool fontForm) {
  Text1251<N> out{};
  std::string_view s(utf8, N - 1);
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t cp = DecodeUtf8(s, i);
    int b = CodepointTo1251(cp);
    if (b < 0) throw "text has a letter without a Windows-1251 byte";
    if (fontForm && cp == 0x044F) b = 0xBF;  // я in the fonts' glyph lists
    out.bytes[out.size++] = static_cast<char>(b);
  }
  out.bytes[out.size] = '\0';
  return out;
}

// Converts UTF-8 to 1251 at run time; code points without a byte become
// `unmapped` (dropped when it is '\0').
std::string Utf8To1251(std::string_view utf8, char unmapped = '?');

// Converts 1251 text to UTF-8 for the terminal, titles, message boxes and
// file names.
std::string ToUtf8(std::string_view cp1251);

}  // namespace host

// Static 1251 bytes of a UTF-8 literal, as a const char*.
#define W1251(literal)                                                          \
  ([]() -> const char* {                                                        \
    static constexpr auto text_ = ::host::MakeText1251(literal, false);         \
    return text_.bytes;                                                         \
  }())

// The font form: я stored as 0xBF.
#define W1251F(literal)                                                         \
  ([]() -> const char* {                                                        \
    static constexpr auto text_ = ::host::MakeText1251(literal, true);          \
    return text_.bytes;                                                         \
  }())
