/*
 * Splits mask text into list entries and joins them again, in normalised form: " *.txt ;;*.md"
 * comes back as "*.txt;*.md".
 */
#include "shell/mask_list.h"

#include "vcl/sysutils.h"

void ParseFileMask(const std::string& value, TStringList& masks) {
  // A copy made before Clear, so value may even refer to an entry of masks.
  const std::string text = Trim(value).empty() ? std::string("*.*") : value;
  masks.Clear();
  std::size_t start = 0;
  for (;;) {
    const auto end = text.find(';', start);
    const std::string mask =
        Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (!mask.empty()) masks.Add(mask);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

std::string JoinFileMask(const TStringList& masks) {
  std::string text;
  for (int i = 0; i < masks.Count(); ++i) {
    if (i > 0) text += ';';
    text += masks[i];
  }
  return text;
}
