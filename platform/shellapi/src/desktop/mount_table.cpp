/*
 * Reads the kernel's mountinfo text into entries. ParseMountInfo takes it line by line, cuts each
 * line at its spaces and only then decodes the fields, so an escaped space in a mount point does
 * not split it.
 */
#include "desktop/mount_table.h"

#include <algorithm>
#include <cstdlib>

#include "com/text_lines.h"

namespace shellns {
namespace {

// Fields before the optional ones: id, parent id, major:minor, root, mount
// point, options.
constexpr std::size_t kMountPointField = 4;
constexpr std::size_t kFixedFields = 6;

// The fields are views into the line, so the text must outlive them. Runs of spaces yield no empty
// fields.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (!line.empty()) {
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    std::size_t end = line.find(' ');
    fields.push_back(line.substr(0, end));
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
  }
  return fields;
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// The kernel writes space, tab, newline and backslash as \ooo. Anything else
// after a backslash stays as it is.
std::string Unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    // All three digits must lie within the field: "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space.
    if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
        IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
      int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
      // Three octal digits reach 511; a value beyond one byte is kept as written.
      if (value <= 0xFF) {
        out.push_back(static_cast<char>(value));
        i += 3;
        continue;
      }
    }
    out.push_back(field[i]);
  }
  return out;
}

}  // namespace

std::string MountInfoPath() {
  const char* path = std::getenv("NESTORA_MOUNTINFO");
  return (path != nullptr && path[0] != '\0') ? path : "/proc/self/mountinfo";
}

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> mounts;
  while (!text.empty()) {
    std::string_view line = TakeLine(&text);
    std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() < kFixedFields) continue;
    // The number of optional fields varies, so the "-" is searched for from the seventh field on.
    // Without one the distance to the end is 0 and the line is skipped.
    auto separator = std::find(fields.begin() + kFixedFields, fields.end(), "-");
    if (fields.end() - separator < 3) continue;  // "-", type, source
    mounts.push_back(
        {Unescape(fields[kMountPointField]), Unescape(separator[1]), Unescape(separator[2])});
  }
  return mounts;
}

}  // namespace shellns
