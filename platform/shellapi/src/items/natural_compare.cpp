#include "items/natural_compare.h"

#include <glib.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace shellns {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The next character of s at i, lower-cased. A byte that starts no valid
// UTF-8 sequence is a character of its own and sorts after every valid one.
gunichar NextFolded(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return (b >= 'A' && b <= 'Z') ? b + ('a' - 'A') : b;
  }
  const gunichar c = g_utf8_get_char_validated(s.data() + i, static_cast<gssize>(s.size() - i));
  if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
    ++i;
    return 0x110000u + b;
  }
  i = static_cast<std::size_t>(g_utf8_next_char(s.data() + i) - s.data());
  return g_unichar_tolower(c);
}

// Compares the digit runs at ia and ib by value, in one pass over both: the
// longer run is bigger, else the first digit that differs decides. Moves past
// the runs when they are equal.
int CompareNumbers(std::string_view a, std::size_t& ia, std::string_view b, std::size_t& ib) {
  while (ia < a.size() && a[ia] == '0' && ia + 1 < a.size() && IsDigit(a[ia + 1])) ++ia;
  while (ib < b.size() && b[ib] == '0' && ib + 1 < b.size() && IsDigit(b[ib + 1])) ++ib;
  int first_difference = 0;
  for (;; ++ia, ++ib) {
    const bool more_a = ia < a.size() && IsDigit(a[ia]);
    const bool more_b = ib < b.size() && IsDigit(b[ib]);
    if (more_a != more_b) return more_a ? 1 : -1;
    if (!more_a) return first_difference;
    if (first_difference == 0 && a[ia] != b[ib]) first_difference = a[ia] < b[ib] ? -1 : 1;
  }
}

// Where the two first differ, eight bytes at a time.
std::size_t CommonPrefix(std::string_view a, std::string_view b) {
  static_assert(std::endian::native == std::endian::little);
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t m = 0;
  for (; m + 8 <= n; m += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + m, 8);
    std::memcpy(&y, b.data() + m, 8);
    if (x != y) return m + __builtin_ctzll(x ^ y) / 8;
  }
  while (m < n && a[m] == b[m]) ++m;
  return m;
}

// Where the walk below may start: the end of the longest common prefix that
// ends in an ASCII byte that is no digit. Such a prefix decodes alike in both
// and leaves no digit run or multi-byte sequence open, so it ties.
std::size_t TiedPrefix(std::string_view a, std::size_t common) {
  std::size_t m = common;
  while (m > 0 && (IsDigit(a[m - 1]) || static_cast<unsigned char>(a[m - 1]) >= 0x80)) --m;
  return m;
}

// Whether a[from, to) holds digits only, one of them other than 0.
bool NonZeroDigits(std::string_view a, std::size_t from, std::size_t to) {
  bool nonzero = false;
  for (std::size_t i = from; i < to; ++i) {
    if (!IsDigit(a[i])) return false;
    nonzero |= a[i] != '0';
  }
  return nonzero;
}

}  // namespace

int NaturalCompare(std::string_view a, std::string_view b) {
  const std::size_t common = CommonPrefix(a, b);
  std::size_t ia = TiedPrefix(a, common), ib = ia;
  // Names of one folder often differ inside a number ("file-000123"). When
  // the shared digits of that run hold one other than 0, both numbers have
  // the same leading zeros: the longer run is the bigger, else the digit
  // where they differ decides.
  if (NonZeroDigits(a, ia, common)) {
    std::size_t ea = common, eb = common;
    while (ea < a.size() && IsDigit(a[ea])) ++ea;
    while (eb < b.size() && IsDigit(b[eb])) ++eb;
    if (ea != eb) return ea < eb ? -1 : 1;
    if (ea > common) return a[common] < b[common] ? -1 : 1;
    ia = ib = common;  // the same number in both
  }
  while (ia < a.size() && ib < b.size()) {
    if (IsDigit(a[ia]) && IsDigit(b[ib])) {
      if (int r = CompareNumbers(a, ia, b, ib); r != 0) return r;
      continue;
    }
    const gunichar ca = NextFolded(a, ia);
    const gunichar cb = NextFolded(b, ib);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (ia < a.size()) return 1;
  if (ib < b.size()) return -1;
  const int r = a.compare(b);
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

namespace {

// Key bytes: a folded ASCII character that is no digit stands for itself,
// kRunMark starts a digit run (its length, then its digits without leading
// zeros), kOpenMark ends the key where only the names can decide, and the
// key's unused bytes are 0, which sorts a name that ended first.
constexpr unsigned char kRunMark = '0';  // sorts against letters as digits do
constexpr unsigned char kOpenMark = kNaturalKeyOpen;
constexpr std::size_t kKeyBytes = 16;

}  // namespace

NaturalKey MakeNaturalKey(std::string_view name) {
  unsigned char bytes[kKeyBytes] = {};
  std::size_t n = 0;
  const auto put = [&](unsigned char b) {
    if (n < kKeyBytes) bytes[n++] = b;
  };
  for (std::size_t i = 0; i < name.size() && n < kKeyBytes;) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c >= 0x80) {
      put(kOpenMark);  // folding may take it anywhere
      break;
    }
    if (!IsDigit(name[i])) {
      bytes[n++] = (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;  // n < kKeyBytes here
      ++i;
      continue;
    }
    while (name[i] == '0' && i + 1 < name.size() && IsDigit(name[i + 1])) ++i;
    std::size_t end = i;
    while (end < name.size() && IsDigit(name[end])) ++end;
    if (end - i >= kOpenMark) {
      put(kOpenMark);
      break;
    }
    put(kRunMark);
    put(static_cast<unsigned char>(end - i));
    for (; i < end; ++i) put(static_cast<unsigned char>(name[i]));
  }
  std::uint64_t high, low;
  std::memcpy(&high, bytes, 8);
  std::memcpy(&low, bytes + 8, 8);
  return {__builtin_bswap64(high), __builtin_bswap64(low)};  // the first byte counts most
}

}  // namespace shellns
