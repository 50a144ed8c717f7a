/*
 * Pins down the string helpers: case mapping that leaves alone what it cannot map, trimming by
 * byte value, splitting of DOS-style paths and decimal output down to the smallest 64-bit value.
 */
#include "vcl/sysutils.h"

#include <gtest/gtest.h>

namespace {

TEST(Exception, CarriesItsMessage) {
  try {
    throw Exception("no window");
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "no window");
    EXPECT_EQ(dynamic_cast<const Exception&>(e).Message, "no window");
  }
}

TEST(CaseMapping, FoldsAsciiAndEuropeanLettersKeepingEverythingElse) {
  struct Row {
    std::string upper, lower;
  } rows[] = {
      {"README.TXT", "readme.txt"}, {"ÄÖÜ ÀÉ Ÿ", "äöü àé ÿ"}, {"ŁÓDŹ", "łódź"}, {"ΣΟΦΙΑ", "σοφια"},
      {"МОСКВА Ё", "москва ё"},     {"123 _-[]", "123 _-[]"}, {"中文", "中文"},
  };
  // Both directions are checked, so a row needs a pair that round-trips. The sharp s and the final
  // sigma do not and stand below: ς rises to Σ, but Σ falls to σ.
  for (const auto& r : rows) {
    EXPECT_EQ(AnsiLowerCase(r.upper), r.lower) << r.upper;
    EXPECT_EQ(AnsiUpperCase(r.lower), r.upper) << r.lower;
  }
  // Letters whose other case has another length stay as they are.
  EXPECT_EQ(AnsiUpperCase("straße"), "STRAßE");
  EXPECT_EQ(AnsiLowerCase("×÷"), "×÷");
  EXPECT_EQ(AnsiUpperCase("ας"), "ΑΣ");
}

TEST(CaseMapping, KeepsBytesThatAreNotUtf8) {
  // 0xC3 wants a continuation byte and gets "(", 0xFF occurs nowhere in UTF-8, and 0xE2 0x82 lacks
  // its third byte.
  const std::string raw = "A\xC3\x28Z\xFF\xE2\x82";
  EXPECT_EQ(AnsiLowerCase(raw), "a\xC3\x28z\xFF\xE2\x82");
  EXPECT_EQ(AnsiUpperCase("\x80x"), "\x80X");
}

TEST(Trim, RemovesControlCharactersAndBlanksAtBothEnds) {
  EXPECT_EQ(Trim(" \t\r\n a b \x01\x1F "), "a b");
  // The explicit length keeps the leading zero byte, at which a C string would end.
  EXPECT_EQ(Trim(std::string("\0x\0", 3)), "x");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim(""), "");
  EXPECT_EQ(Trim("ä "), "ä");  // bytes above 127 are not blanks
}

TEST(FileNames, ExtractNameAndExtension) {
  struct Row {
    std::string path, name, ext;
  } rows[] = {
      {"C:\\dir\\file.txt", "file.txt", ".txt"},
      {"C:file.tar.gz", "file.tar.gz", ".gz"},
      {"C:\\dir.d\\file", "file", ""},
      {"file.", "file.", "."},
      {".profile", ".profile", ".profile"},
      {"C:\\", "", ""},
      {"", "", ""},
      {"a/b.c", "a/b.c", ".c"},
  };
  // Backslash and colon end the directory part and a slash does not, so "a/b.c" is all name.
  for (const auto& r : rows) {
    EXPECT_EQ(ExtractFileName(r.path), r.name) << r.path;
    EXPECT_EQ(ExtractFileExt(r.path), r.ext) << r.path;
  }
}

TEST(IntToStr, WritesDecimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
}

}  // namespace
