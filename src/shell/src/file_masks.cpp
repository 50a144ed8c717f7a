#include "shell/file_masks.h"

#include <string_view>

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

// Greedy matching that, on a mismatch, lets the last "*" take one more
// character and tries again from there. Earlier stars never need to move:
// whatever they could take, the last one can take instead.
bool MatchFolded(std::string_view name, std::string_view mask) {
  if (mask == "*") return true;
  if (mask == "*.*" && name.find('.') != std::string_view::npos) return true;
  if (mask.find_first_of("*?") == std::string_view::npos) return mask == name;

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
