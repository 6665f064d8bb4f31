/*
 * Checks that a String tells text that was never set from text that is empty when read through
 * CStr, and that copies keep their own text when the source changes.
 */
#include "engine/string.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(String, EmptyReadsAsNull) {
  String s;
  EXPECT_STREQ(s.CStr(), "NULL");
  EXPECT_TRUE(s.Empty());
  s.Assign("abc");
  EXPECT_STREQ(s.CStr(), "abc");
  s.Assign(nullptr);
  EXPECT_STREQ(s.CStr(), "NULL");
  // An empty literal counts as set text and reads back as "", whereas null brings the "NULL"
  // placeholder back.
  s.Assign("");
  EXPECT_STREQ(s.CStr(), "");
}

TEST(String, CopiesOwnTheirText) {
  String a;
  const String empty;
  String fromEmpty(empty);
  EXPECT_STREQ(fromEmpty.CStr(), "NULL");

  a.Assign("first");
  String b(a);
  a.Assign("second");
  EXPECT_STREQ(b.CStr(), "first");
  b = a;
  EXPECT_STREQ(b.CStr(), "second");
  const String& alias = b;
  b = alias;  // self-assignment keeps the text
  EXPECT_STREQ(b.CStr(), "second");
  b.Assign(b.Get());  // assigning its own text too
  EXPECT_STREQ(b.CStr(), "second");
  b.Copy(empty);
  EXPECT_TRUE(b.Empty());

  String moved(std::move(a));
  EXPECT_STREQ(moved.CStr(), "second");
}

}  // namespace
