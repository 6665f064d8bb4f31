#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/text1251.h"

TEST(Text1251, LiteralsBecomeTheirBytesAtCompileTime) {
  constexpr auto title = host::MakeText1251("Краскобой", false);
  static_assert(title.size == 9);
  EXPECT_EQ(std::string(title.c_str()), "\xCA\xF0\xE0\xF1\xEA\xEE\xE1\xEE\xE9");
  EXPECT_STREQ(W1251("Ёж ё №"), "\xA8\xE6 \xB8 \xB9");
  // The font form keeps every letter but я, which the glyph lists store as 0xBF.
  EXPECT_STREQ(W1251("я Я"), "\xFF \xDF");
  EXPECT_STREQ(W1251F("я Я"), "\xBF \xDF");
}

TEST(Text1251, RuntimeConversionsBothWays) {
  EXPECT_EQ(host::ToUtf8("\xCA\xF0\xE0\xF1\xEA\xEE\xE1\xEE\xE9"), "Краскобой");
  EXPECT_EQ(host::ToUtf8("abc\x85\x98"), "abc…\xEF\xBF\xBD");  // 0x98 is unassigned
  EXPECT_EQ(host::Utf8To1251("Да, €5 😀"), "\xC4\xE0, \x88\x35 ?");
  EXPECT_EQ(host::Utf8To1251("a\xC3", '\0'), "a");  // truncated sequence dropped
  EXPECT_EQ(host::CodepointTo1251(U'ї'), 0xBF);
  EXPECT_EQ(host::CodepointTo1251(U'ß'), -1);
  // Every byte survives a round trip except the unassigned one.
  for (int b = 1; b < 256; ++b) {
    if (b == 0x98) continue;
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(host::Utf8To1251(host::ToUtf8(one)), one) << b;
  }
}
