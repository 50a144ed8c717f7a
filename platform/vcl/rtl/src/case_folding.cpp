/*
 * Changes the case of UTF-8 text by decoding each code point, mapping it through range tests and
 * encoding it again. ASCII bytes skip the decoding, and malformed bytes pass through unchanged.
 * The two mapping functions hold mirrored ranges, so a change to one usually needs its match in
 * the other.
 */
#include "utf8_decode.h"
#include "vcl/sysutils.h"

namespace {

// Simple one-to-one mappings of the common European scripts; every pair
// keeps its UTF-8 length.
char32_t ToLower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c < 0xC0) return c;
  // 0xD7 is the multiplication sign, which sits among the letters but has no case.
  if (c <= 0xDE) return c == 0xD7 ? c : c + 0x20;
  // Capitals are even here, so 0x100 gives 0x101 and 0x101 stays.
  if (c >= 0x100 && c <= 0x137) return c | 1;
  // Here capitals are odd: 0x139 gives 0x13A, so setting the low bit would not do.
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? c + 1 : c;
  if (c >= 0x14A && c <= 0x177) return c | 1;
  if (c == 0x178) return 0xFF;
  if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c + 1 : c;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  return c;
}

char32_t ToUpper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c < 0xE0) return c;
  if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x137) return c & ~char32_t{1};
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
  if (c >= 0x14A && c <= 0x177) return c & ~char32_t{1};
  if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
  // Does not reverse: 0x3A3 lowers to 0x3C3, not back to 0x3C2.
  if (c == 0x3C2) return 0x3A3;  // final sigma
  if (c >= 0x3B1 && c <= 0x3CB) return c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

template <typename Map>
std::string MapCase(const std::string& s, Map map) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {  // the common case, without decoding
      out += static_cast<char>(map(b));
      ++i;
      continue;
    }
    const std::size_t start = i;
    const char32_t c = rtl_detail::DecodeUtf8(s, i);
    if (c == rtl_detail::kInvalid) {
      // The decoder moved on by one byte only, so the next byte gets its own try.
      out += s[start];  // not UTF-8: keep the byte as it is
    } else {
      rtl_detail::AppendUtf8(out, map(c));
    }
  }
  return out;
}

}  // namespace

std::string AnsiLowerCase(const std::string& s) { return MapCase(s, ToLower); }
std::string AnsiUpperCase(const std::string& s) { return MapCase(s, ToUpper); }
