#include "fs/type_keys.h"

#include <fnmatch.h>
#include <glib.h>
#include <limits.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <fstream>
#include <string>
#include <vector>

#include "fs/byte_characters.h"
#include "fs/fs_entry.h"

namespace shellns {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsWild(char c) { return c == '*' || c == '?' || c == '[' || c == '\\'; }

// The type database's globs, from the same files GIO reads: those that may
// match from a name's first byte, and the suffixes of the plain "*suffix"
// ones, in lower case (GIO matches those both ways).
class TypeGlobs {
 public:
  TypeGlobs() {
    Read(g_get_user_data_dir());
    for (const gchar* const* dir = g_get_system_data_dirs(); *dir != nullptr; ++dir) Read(*dir);
  }

  bool MatchedFromItsStart(std::string_view name) const {
    for (const std::string& prefix : byFirst_[static_cast<unsigned char>(Lower(name[0]))]) {
      if (name.size() >= prefix.size() && SamePrefix(name, prefix)) return true;
    }
    const unsigned char first = static_cast<unsigned char>(name[0]);
    for (const Pattern& pattern : patterns_) {
      if (pattern.first[first] && (pattern.length == 0 || pattern.length == name.size()) &&
          Fnmatch(pattern.glob, name)) {
        return true;
      }
    }
    return false;
  }

  // The longest tail of name that is a type suffix, ignoring case; empty
  // when it ends in none.
  std::string_view LongestSuffix(std::string_view name) const {
    const std::size_t from = name.size() > longest_ ? name.size() - longest_ : 0;
    char lower[NAME_MAX + 1];
    for (std::size_t at = from; at < name.size(); ++at) {
      if (!suffixStarts_[static_cast<unsigned char>(Lower(name[at]))]) continue;
      const std::size_t size = name.size() - at;
      for (std::size_t i = 0; i < size; ++i) lower[i] = Lower(name[at + i]);
      if (suffixes_.find(std::string_view(lower, size)) != suffixes_.end()) return name.substr(at);
    }
    return {};
  }

 private:
  struct Pattern {
    std::string glob;
    std::bitset<256> first;  // the bytes a name it matches may start with
    std::size_t length;      // of the names it matches; 0 when they vary
  };

  static bool Fnmatch(const std::string& glob, std::string_view name) {
    const std::string z(name);
    const ByteCharacters bytes;
    return fnmatch(glob.c_str(), z.c_str(), FNM_CASEFOLD) == 0;
  }

  // What a leading bracket admits, both cases; anything for "?" or a
  // bracket it cannot read.
  static std::bitset<256> FirstBytes(const std::string& glob) {
    std::bitset<256> any;
    any.set();
    if (glob[0] != '[') return any;
    std::size_t i = 1;
    if (i < glob.size() && (glob[i] == '!' || glob[i] == '^')) return any;
    std::bitset<256> set;
    for (bool start = true; i < glob.size() && (glob[i] != ']' || start); start = false) {
      const unsigned char lo = static_cast<unsigned char>(glob[i]);
      unsigned char hi = lo;
      if (i + 2 < glob.size() && glob[i + 1] == '-' && glob[i + 2] != ']') {
        hi = static_cast<unsigned char>(glob[i + 2]);
        i += 3;
      } else {
        if (lo == '[' || lo == '\\') return any;  // classes, escapes
        i += 1;
      }
      for (unsigned c = lo; c <= hi; ++c) {
        set.set(c);
        set.set(static_cast<unsigned char>(Lower(static_cast<char>(c))));
        if (c >= 'a' && c <= 'z') set.set(c - 'a' + 'A');
      }
    }
    return i < glob.size() ? set : any;
  }

  // A glob without "*" matches names of one length, each bracket or "?"
  // standing for one byte.
  static std::size_t FixedLength(const std::string& glob) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < glob.size(); ++i, ++length) {
      if (glob[i] == '*' || glob[i] == '\\') return 0;
      if (glob[i] != '[') continue;
      const std::size_t close = glob.find(']', i + 2);
      if (close == std::string::npos) return 0;
      i = close;
    }
    return length;
  }

  static bool SamePrefix(std::string_view name, const std::string& prefix) {
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      if (Lower(name[i]) != prefix[i]) return false;
    }
    return true;
  }

  // "weight:type:glob[:flags]" in globs2; "type:glob" in the older globs,
  // which GIO reads only where globs2 is missing.
  void Read(const char* dir) {
    const std::string base = std::string(dir) + "/mime/";
    std::ifstream globs2(base + "globs2");
    if (globs2) {
      for (std::string line; std::getline(globs2, line);) {
        const std::size_t a = line.find(':');
        const std::size_t b = a == std::string::npos ? a : line.find(':', a + 1);
        if (line.empty() || line[0] == '#' || b == std::string::npos) continue;
        const std::size_t c = line.find(':', b + 1);
        Add(line.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1));
      }
      return;
    }
    std::ifstream globs(base + "globs");
    for (std::string line; std::getline(globs, line);) {
      const std::size_t a = line.find(':');
      if (line.empty() || line[0] == '#' || a == std::string::npos) continue;
      Add(line.substr(a + 1));
    }
  }

  void Add(const std::string& glob) {
    if (glob.empty()) return;
    if (glob[0] == '*') {
      std::string suffix;
      for (std::size_t i = 1; i < glob.size(); ++i) {
        if (IsWild(glob[i])) return;  // one of the other globs, tried last
        suffix += Lower(glob[i]);
      }
      if (suffix.empty() || suffix.size() > NAME_MAX) return;
      suffixStarts_.set(static_cast<unsigned char>(suffix[0]));
      longest_ = std::max(longest_, suffix.size());
      suffixes_.insert(std::move(suffix));
      return;
    }
    std::string prefix;
    for (char c : glob) {
      if (IsWild(c)) break;
      prefix += Lower(c);
    }
    if (prefix.empty()) {
      patterns_.push_back({glob, FirstBytes(glob), FixedLength(glob)});
    } else {
      byFirst_[static_cast<unsigned char>(prefix[0])].push_back(prefix);
    }
  }

  std::array<std::vector<std::string>, 256> byFirst_;
  std::vector<Pattern> patterns_;  // those starting with a bracket or "?"
  NameSet suffixes_;
  std::bitset<256> suffixStarts_;
  std::size_t longest_ = 0;
};

}  // namespace

std::string_view TypeKey(std::string_view name) {
  static const TypeGlobs* globs = new TypeGlobs;
  if (name.empty() || globs->MatchedFromItsStart(name)) return {};
  if (const std::string_view suffix = globs->LongestSuffix(name); !suffix.empty()) return suffix;
  // No type suffix: GIO's last globs ("*.so.[0-9]*", "*.[1-9]") match
  // within the tail from the first dot.
  const std::size_t dot = name.find('.', 1);
  return dot == std::string_view::npos ? name : name.substr(dot);
}

}  // namespace shellns
