/*
 * Checks UTF-8 and converts between it and UTF-16 by way of code points. Convert drives a reader,
 * NextFromUtf8 or NextFromUtf16, and hands each code point to the matching writer; the four public
 * conversions differ only in that pair and in whether a replacement is given. Utf8SequenceLength
 * alone decides what is well-formed, for the reader as well as for IsValidUtf8.
 */
#include "com/utf_conversions.h"

#include <cstdint>
#include <cstring>

namespace shellns {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at s[*i], advancing *i past it; nullopt, advancing by one
// byte, for an ill-formed sequence.
std::optional<char32_t> NextFromUtf8(std::string_view s, std::size_t* i) {
  const std::size_t n = Utf8SequenceLength(s, *i);
  if (n == 0) {
    ++*i;
    return std::nullopt;
  }
  const auto b0 = static_cast<unsigned char>(s[*i]);
  char32_t c = n == 1 ? b0 : n == 2 ? (b0 & 0x1F) : n == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  // The length check has already vetted the bytes, so this only gathers six bits from each: E2 82
  // AC goes 0x2, 0x82, 0x20AC.
  for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[*i + k]) & 0x3F);
  *i += n;
  return c;
}

// The same for UTF-16; a lone surrogate is ill-formed.
std::optional<char32_t> NextFromUtf16(std::u16string_view s, std::size_t* i) {
  const char32_t c = s[(*i)++];
  if (c < 0xD800 || c > 0xDFFF) return c;
  // A high surrogate without its partner uses up only itself; the unit after it is read afresh on
  // the next call.
  if (c > 0xDBFF || *i >= s.size() || s[*i] < 0xDC00 || s[*i] > 0xDFFF) return std::nullopt;
  // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
  return 0x10000 + ((c - 0xD800) << 10) + (s[(*i)++] - 0xDC00);
}

void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

void AppendUtf16(char32_t c, std::u16string* out) {
  if (c >= 0x10000) {
    // Leaves 20 bits, ten for each surrogate: 0x1F600 becomes 0xF600, split into D83D and DE00.
    c -= 0x10000;
    out->push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out->push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  } else {
    out->push_back(static_cast<char16_t>(c));
  }
}

// Reads code points with next and writes them with append; an ill-formed one
// becomes the replacement, or ends the conversion when there is none.
template <class Out, class In, class Next, class Append>
std::optional<Out> Convert(In in, std::optional<char32_t> replacement, Next next, Append append) {
  Out out;
  // Enough for UTF-16 output, which never has more units than the UTF-8 has bytes; UTF-8 output
  // may grow past it.
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    const std::optional<char32_t> c = next(in, &i);
    if (!c && !replacement) return std::nullopt;
    append(c.value_or(*replacement), &out);
  }
  return out;
}

}  // namespace

// The caller must pass i below s.size(). Only the second byte has bounds that depend on the first;
// ED A0 80, which would spell the surrogate D800, fails because A0 is above 9F.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return 1;
  std::size_t n;
  unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
  } else {
    // A continuation byte, C0 or C1 (which could only start overlong forms), or F5 and above.
    return 0;
  }
  if (i + n > s.size()) return 0;
  const auto b1 = static_cast<unsigned char>(s[i + 1]);
  if (b1 < lo || b1 > hi) return 0;
  for (std::size_t k = 2; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (b < 0x80 || b > 0xBF) return 0;
  }
  return n;
}

bool IsValidUtf8(std::string_view bytes) {
  // Most names are plain ASCII: that part is passed eight bytes at a time.
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  std::size_t i = 0;
  for (std::uint64_t word; i + sizeof word <= bytes.size(); i += sizeof word) {
    // Copied because the bytes may not be aligned for a word; the test for high bits does not
    // depend on byte order.
    std::memcpy(&word, bytes.data() + i, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
  // Takes over at the first word with a non-ASCII byte, or for the last few bytes, and goes on to
  // the end. Empty input is valid.
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = Utf8SequenceLength(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8) {
  return Convert<std::u16string>(utf8, std::nullopt, NextFromUtf8, AppendUtf16);
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view utf16) {
  return Convert<std::string>(utf16, std::nullopt, NextFromUtf16, AppendUtf8);
}

std::u16string WideFromUtf8(std::string_view text) {
  // With a replacement Convert has no failing path, so the result can be dereferenced. Bytes are
  // replaced one by one: a text ending in E2 82 gets two U+FFFD.
  return *Convert<std::u16string>(text, kReplacement, NextFromUtf8, AppendUtf16);
}

std::string Utf8FromWide(std::u16string_view text) {
  return *Convert<std::string>(text, kReplacement, NextFromUtf16, AppendUtf8);
}

}  // namespace shellns
