// The mask matcher on arbitrary names and masks, checked against a plain
// table-filling matcher of the same rules.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shell/file_masks.h"
#include "vcl/sysutils.h"

namespace {

std::size_t CharLen(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t len = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
  if (i + len > s.size()) return 1;
  for (std::size_t k = 1; k < len; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  }
  return len;
}

// match[m][n]: the first m mask bytes match the first n name bytes. "?"
// takes one character from where it stands, "*" any number of them.
bool Reference(const std::string& name, const std::string& mask) {
  const std::size_t size = name.size();
  std::vector<std::vector<bool>> match(mask.size() + 1, std::vector<bool>(size + 1));
  match[0][0] = true;
  for (std::size_t m = 1; m <= mask.size(); ++m) {
    const char c = mask[m - 1];
    for (std::size_t n = 0; n <= size; ++n) {
      if (c == '*' && match[m - 1][n]) match[m][n] = true;
      if (c != '*' && c != '?' && n > 0) match[m][n] = name[n - 1] == c && match[m - 1][n - 1];
      if (n == size || !(c == '*' ? match[m][n] : c == '?' && match[m - 1][n])) continue;
      match[m][n + CharLen(name, n)] = true;  // the character at n, taken by the wildcard
    }
  }
  return match[mask.size()][size];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto split = text.find('\n');
  const std::string mask(text.substr(0, split));
  const std::string name(split == std::string_view::npos ? "" : text.substr(split + 1));
  if (mask.size() > 64 || name.size() > 256) return 0;  // keeps the reference quick
  const bool answer = MatchFileMask(name, mask);
  if (answer != Reference(AnsiLowerCase(name), AnsiLowerCase(mask))) std::abort();
  if (!MatchFileMask(name, "*")) std::abort();
  return 0;
}
