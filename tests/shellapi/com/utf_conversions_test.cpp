#include "com/utf_conversions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using shellns::Utf16ToUtf8;
using shellns::Utf8FromWide;
using shellns::Utf8ToUtf16;
using shellns::WideFromUtf8;

TEST(UtfConversions, StrictFormsRefuseBrokenInput) {
  EXPECT_EQ(Utf16ToUtf8(u"\U0001F600x").value_or(""), "\xF0\x9F\x98\x80x");
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80x").value_or(u""), u"\U0001F600x");
  const char16_t lone[] = {u'a', 0xD800, 0};
  EXPECT_FALSE(Utf16ToUtf8(lone));
  EXPECT_FALSE(Utf8ToUtf16("a\xFF"));
}

// Plain ASCII is passed in words; what follows it is still checked byte by
// byte, wherever in the word it begins.
TEST(UtfConversions, ValidityHoldsOnEitherSideOfAnAsciiRun) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"plain-ascii-name.txt", true},
      {"abcdefg\xC3\xA9xyz", true},  // a sequence across a word's end
      {"abcdefgh\xFF", false},
      {"abcdefghijklmno\xC3", false},           // cut short at the very end
      {"abcdefghijklmnop\xED\xA0\x80", false},  // a surrogate after two words
      {"\xC3\xA9"
       "abcdefghijklmnop",
       true},
      {"abc\xC0\xAF"
       "defghijklmnop",
       false},  // overlong inside the first word
  };
  for (const auto& [bytes, valid] : cases) EXPECT_EQ(shellns::IsValidUtf8(bytes), valid) << bytes;
}

// Each byte that starts no well-formed sequence is one replacement character.
TEST(UtfConversions, LenientFormReplacesEachBadByteOfUtf8) {
  const std::pair<const char*, std::u16string> cases[] = {
      {"a\xC3\xA9", u"a\u00E9"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xE2\x82", u"\uFFFD\uFFFD"},                      // cut short
      {"\xE2(\xA1", u"\uFFFD(\uFFFD"},
  };
  for (const auto& [utf8, wide] : cases) EXPECT_EQ(WideFromUtf8(utf8), wide) << utf8;
}

TEST(UtfConversions, LenientFormReplacesLoneSurrogates) {
  const std::pair<std::u16string, const char*> cases[] = {
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {{u'a', char16_t(0xD800), u'b'},
       "a\xEF\xBF\xBD"
       "b"},
      {{char16_t(0xDC00), char16_t(0xD800)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // reversed pair
      {{char16_t(0xDBFF)}, "\xEF\xBF\xBD"},
  };
  for (const auto& [wide, utf8] : cases) EXPECT_EQ(Utf8FromWide(wide), utf8) << utf8;
}

}  // namespace
