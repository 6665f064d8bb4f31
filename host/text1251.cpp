/*
 * Converts run-time text between UTF-8 and 1251 one character at a time, using the header's table
 * in both directions.
 */
#include "host/text1251.h"

namespace host {

std::string Utf8To1251(std::string_view utf8, char unmapped) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    // A malformed sequence skips one byte, so several bad bytes can give several replacements.
    char32_t cp = DecodeUtf8(utf8, i);
    int b = cp == 0xFFFFFFFFu ? -1 : CodepointTo1251(cp);
    if (b >= 0)
      out.push_back(static_cast<char>(b));
    else if (unmapped != '\0')
      out.push_back(unmapped);
  }
  return out;
}

std::string ToUtf8(std::string_view cp1251) {
  std::string out;
  out.reserve(cp1251.size() * 2);
  for (char ch : cp1251) {
    unsigned char b = static_cast<unsigned char>(ch);
    char32_t cp = b < 0x80 ? b : kHigh1251[b - 0x80];
    // Byte 0x98 has a zero table entry and becomes U+FFFD, the replacement character.
    if (cp == 0) cp = 0xFFFD;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      // Byte 0xC0 is U+0410 and becomes D0 90.
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace host
