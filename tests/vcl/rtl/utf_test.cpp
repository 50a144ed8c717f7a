#include <gtest/gtest.h>

#include "vcl/sysutils.h"

namespace {

TEST(Utf, RoundTripsEveryPlane) {
  const std::string text = "a\u00e9\u4e2d\U0001F600z";
  const std::u16string wide = u"a\u00e9\u4e2d\U0001F600z";
  EXPECT_EQ(Utf8ToUtf16(text), wide);
  EXPECT_EQ(Utf16ToUtf8(wide), text);
  EXPECT_EQ(Utf8ToUtf16(""), u"");
}

TEST(Utf, MalformedUtf8BecomesReplacementCharacters) {
  struct Row {
    std::string in;
    std::u16string out;
  } rows[] = {
      {"a\xFFz", u"a\uFFFDz"},                            // never a UTF-8 byte
      {"\xC3", u"\uFFFD"},                                // cut short at the end
      {"\xE2\x82x", u"\uFFFD\uFFFDx"},                    // cut short in the middle
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong "/"
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\x80"
       "a",
       u"\uFFFDa"},  // a lone continuation byte
  };
  for (const auto& r : rows) EXPECT_EQ(Utf8ToUtf16(r.in), r.out) << r.in;
}

TEST(Utf, UnpairedSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\uFFFDb");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDC00), char16_t(0xD800)}), "\uFFFD\uFFFD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xD83D)}), "\uFFFD");
}

}  // namespace
