// The order people expect of names: "file9" before "file10", case ignored.
#pragma once

#include <cstdint>
#include <string_view>

namespace shellns {

// Negative, zero or positive. Runs of digits compare by value, letters
// without case; names that still tie compare by their bytes, so only equal
// names are equal.
int NaturalCompare(std::string_view a, std::string_view b);

// The start of a name in NaturalCompare's order, packed so that two keys
// often settle a comparison by themselves: ASCII letters folded, digit runs
// by their length and digits, bytes past the first other character left out.
struct NaturalKey {
  std::uint64_t high = 0, low = 0;
};
NaturalKey MakeNaturalKey(std::string_view name);

// The key byte where a key stops and only the names can decide.
inline constexpr unsigned char kNaturalKeyOpen = 0xFF;

// Where the key stops short (the index of its kNaturalKeyOpen), or 16 when it
// does not. The mark is always the key's last byte that is not 0.
inline int NaturalKeyOpenAt(const NaturalKey& key) {
  const bool in_low = key.low != 0;
  const std::uint64_t x = in_low ? key.low : key.high;
  if (x == 0) return 16;
  const int after = __builtin_ctzll(x) / 8;  // bytes of 0 at the end of x
  if (((x >> (8 * after)) & 0xFF) != kNaturalKeyOpen) return 16;
  return (in_low ? 8 : 0) + 7 - after;
}

// Whether the two keys agree in their first n bytes.
inline bool NaturalKeysShareStart(const NaturalKey& a, const NaturalKey& b, int n) {
  const auto top = [](std::uint64_t x, int bytes) {
    return bytes <= 0 ? 0 : bytes >= 8 ? x : x >> (64 - 8 * bytes);
  };
  return top(a.high ^ b.high, n) == 0 && top(a.low ^ b.low, n - 8) == 0;
}

// NaturalCompare's sign for the two names, or 0 when their keys cannot tell.
// Inline: a sort calls it many times per name.
inline int CompareNaturalKeys(const NaturalKey& a, const NaturalKey& b) {
  std::uint64_t x = a.high, y = b.high;
  if (x == y) {
    x = a.low;
    y = b.low;
    if (x == y) return 0;
  }
  // The first byte that differs decides, unless it is where a key stopped.
  const int shift = 56 - (__builtin_clzll(x ^ y) / 8) * 8;
  if (((x >> shift) & 0xFF) == kNaturalKeyOpen || ((y >> shift) & 0xFF) == kNaturalKeyOpen) {
    return 0;
  }
  return x < y ? -1 : 1;
}

}  // namespace shellns
