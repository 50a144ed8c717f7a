#include "shell/file_masks.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "vcl/sysutils.h"

namespace {

// Length of the character at s[i]: a whole UTF-8 sequence, or one byte of
// text that is not UTF-8.
std::size_t CharLen(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t len = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
  if (i + len > s.size()) return 1;
  for (std::size_t k = 1; k < len; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  }
  return len;
}

// True when every byte from 0x80 up belongs to a whole multi-byte
// character, so a literal of the mask can only match where a character of
// the name starts and ends.
bool WholeCharacters(std::string_view mask) {
  for (std::size_t i = 0; i < mask.size();) {
    const std::size_t len = CharLen(mask, i);
    if (len == 1 && static_cast<unsigned char>(mask[i]) >= 0x80) return false;
    i += len;
  }
  return true;
}

// Greedy matching that, on a mismatch, lets the last "*" take one more
// character and tries again from there. Earlier stars never need to move:
// whatever they could take, the last one can take instead. That holds only
// while every position reached is a character boundary of the name
// (WholeCharacters).
bool MatchGreedy(std::string_view name, std::string_view mask) {
  std::size_t n = 0;
  std::size_t m = 0;
  std::size_t star = std::string_view::npos;  // position in mask after the last "*"
  std::size_t starName = 0;                   // where that star's run ends in name
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      star = ++m;
      starName = n;
    } else if (m < mask.size() && mask[m] == '?') {
      ++m;
      n += CharLen(name, n);
    } else if (m < mask.size() && mask[m] == name[n]) {
      ++m;
      ++n;
    } else if (star != std::string_view::npos) {
      starName += CharLen(name, starName);
      n = starName;
      m = star;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

// A stray byte of the mask can match inside a character of the name, and a
// wildcard then steps through the name from there, out of step with the
// characters seen from its start. So keep every name position the mask so
// far can reach: O(mask x name), for masks that are rare.
bool MatchPositions(std::string_view name, std::string_view mask) {
  std::vector<char> reach(name.size() + 1, 0);
  std::vector<char> next(name.size() + 1, 0);
  reach[0] = 1;
  for (const char c : mask) {
    if (c == '*') {
      for (std::size_t n = 0; n < name.size(); ++n) {
        if (reach[n]) reach[n + CharLen(name, n)] = 1;
      }
      continue;
    }
    std::fill(next.begin(), next.end(), 0);
    for (std::size_t n = 0; n < name.size(); ++n) {
      if (!reach[n]) continue;
      if (c == '?') next[n + CharLen(name, n)] = 1;
      else if (name[n] == c) next[n + 1] = 1;
    }
    reach.swap(next);
  }
  return reach[name.size()] != 0;
}

bool MatchFolded(std::string_view name, std::string_view mask) {
  if (mask == "*") return true;
  if (mask == "*.*" && name.find('.') != std::string_view::npos) return true;
  if (mask.find_first_of("*?") == std::string_view::npos) return mask == name;
  return WholeCharacters(mask) ? MatchGreedy(name, mask) : MatchPositions(name, mask);
}

}  // namespace

bool MatchFileMask(const std::string& name, const std::string& mask) {
  return MatchFolded(AnsiLowerCase(name), AnsiLowerCase(mask));
}

bool MatchFileMaskList(const std::string& name, const TStringList& masks) {
  if (masks.Count() == 0) return true;
  const std::string folded = AnsiLowerCase(name);
  for (const auto& mask : masks) {
    if (MatchFolded(folded, AnsiLowerCase(mask))) return true;
  }
  return false;
}
