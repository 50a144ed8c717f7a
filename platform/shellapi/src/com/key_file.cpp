/*
 * Cuts one group out of a key-file text in a single pass and decodes its values only on request.
 * ReadKeyFileGroup checks each line of the text, whichever group it belongs to, but stores raw key
 * and value views for the wanted group alone, so the text must outlive the result. Callers then
 * look a key up with Find and hand the raw value to the decoder for its type; KeyFileLocaleString
 * does both steps itself. Text and list values share one unescaping routine.
 */
#include "com/key_file.h"

#include <glib.h>

#include <algorithm>

namespace shellns {
namespace {

bool IsBlank(char c) { return g_ascii_isspace(c) != FALSE; }

std::string_view TrimStart(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The place after the character at i, stepping over continuation bytes.
std::size_t NextChar(std::string_view s, std::size_t i) {
  for (++i; i < s.size() && IsContinuation(s[i]); ++i) {
  }
  return i;
}

// "[name]", then nothing but blanks (and stray continuation bytes, which the
// character steps skip); the group's name, or nullopt.
std::optional<std::string_view> GroupLine(std::string_view line) {
  // "[]" still counts as a group line here, with an empty name, so that the caller's IsGroupName
  // refuses it.
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  for (const char c : line.substr(close + 1)) {
    if (c != ' ' && c != '\t' && !IsContinuation(c)) return std::nullopt;
  }
  return line.substr(1, close - 1);
}

bool IsGroupName(std::string_view name) {
  return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
    return c == '[' || c == ']' || g_ascii_iscntrl(c);
  });
}

bool IsLocaleChar(std::string_view key, std::size_t at) {
  const char c = key[at];
  if (c == '-' || c == '_' || c == '.' || c == '@') return true;
  const gunichar u = g_utf8_get_char_validated(key.data() + at, key.size() - at);
  // GLib reports a broken or cut-off character as one of the two highest gunichar values, which
  // this bound excludes before the alphanumeric test.
  return u < 0xFFFFFFFEu && g_unichar_isalnum(u);
}

// A name without brackets, neither starting nor ending with a space, then
// perhaps "[locale]" of letters, digits and "-_.@".
bool IsKeyName(std::string_view key) {
  std::size_t q = 0;
  while (q < key.size() && key[q] != '=' && key[q] != '[' && key[q] != ']') q = NextChar(key, q);
  if (q == 0 || key.front() == ' ' || key[q - 1] == ' ') return false;
  if (q < key.size() && key[q] == '[') {
    for (++q; q < key.size() && IsLocaleChar(key, q);) q = NextChar(key, q);
    if (q >= key.size() || key[q] != ']') return false;
    ++q;
  }
  return q >= key.size();
}

bool IsUtf8Name(std::string_view value) {
  // The size is compared first because a view has no terminator; it also refuses trailing blanks.
  // Case does not matter.
  return value.size() == 5 && g_ascii_strncasecmp(value.data(), "UTF-8", 5) == 0;
}

// Undoes the escapes of raw; with a separator, cuts the items at each one
// that is not escaped. False for bytes that are not UTF-8, and in a list for
// a bad escape; a single text keeps a bad escape as it stands and drops a
// "\" at its end, as GLib's getter gives it back.
bool Unescape(std::string_view raw, char separator, std::vector<std::string>* items) {
  const bool list = separator != '\0';
  // With a length given, a NUL byte fails this check too, so in single-text mode the '\0'
  // separator never matches below.
  if (!g_utf8_validate(raw.data(), static_cast<gssize>(raw.size()), nullptr)) return false;
  std::string item;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == separator) {
      items->push_back(std::move(item));
      item.clear();
      continue;
    }
    if (c == '\\') {
      if (++i == raw.size()) {
        if (list) return false;
        break;
      }
      switch (raw[i]) {
        case 's':
          c = ' ';
          break;
        case 'n':
          c = '\n';
          break;
        case 't':
          c = '\t';
          break;
        case 'r':
          c = '\r';
          break;
        case '\\':
          c = '\\';
          break;
        default:
          if (list && raw[i] == separator) {
            c = separator;
          } else if (list) {
            return false;
          } else {
            item += '\\';
            c = raw[i];
          }
      }
    }
    item += c;
  }
  // A single text is pushed even when empty, which KeyFileString's front() relies on. In a list
  // "a;;b;" gives "a", "" and "b": only the empty item at the end goes.
  if (!list || !item.empty()) items->push_back(std::move(item));
  return true;
}

}  // namespace

const std::string_view* KeyFileGroup::Find(std::string_view key) const {
  // Searching from the back makes the last of duplicate keys win.
  for (auto it = pairs_.rbegin(); it != pairs_.rend(); ++it) {
    if (it->first == key) return &it->second;
  }
  return nullptr;
}

std::optional<KeyFileGroup> ReadKeyFileGroup(std::string_view text, std::string_view group) {
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  KeyFileGroup found;
  bool has_group = false, in_group = false;
  std::optional<std::string_view> current, first;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (end == std::string_view::npos) {
      text = {};
    } else {
      text.remove_prefix(end + 1);
      // A last line without a newline keeps its CR.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // one CR of a CRLF
    }
    line = TrimStart(line);
    if (line.empty() || line.front() == '#') continue;
    if (const auto name = GroupLine(line)) {
      if (!IsGroupName(*name)) return std::nullopt;
      current = *name;
      if (!first) first = current;
      in_group = *name == group;
      // Kept apart from the pairs, so a group that is present but has no keys is still found.
      has_group = has_group || in_group;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0 || !current) return std::nullopt;
    // The line starts with a non-blank and "=" is not first, so trimming the key's end cannot
    // empty it.
    std::string_view key = line.substr(0, equals);
    while (IsBlank(key.back())) key.remove_suffix(1);
    if (!IsKeyName(key)) return std::nullopt;
    const std::string_view value = TrimStart(line.substr(equals + 1));
    // Compared by name, so later sections that repeat the first group's name are checked as well.
    if (*current == *first && key == "Encoding" && !IsUtf8Name(value)) return std::nullopt;
    if (in_group) found.pairs_.emplace_back(key, value);
  }
  if (!has_group) return std::nullopt;
  return found;
}

std::optional<std::string> KeyFileString(std::string_view raw) {
  std::vector<std::string> text;
  if (!Unescape(raw, '\0', &text)) return std::nullopt;
  return std::move(text.front());
}

std::optional<std::vector<std::string>> KeyFileList(std::string_view raw) {
  std::vector<std::string> items;
  if (!Unescape(raw, ';', &items)) return std::nullopt;
  return items;
}

bool KeyFileTrue(std::string_view raw) {
  while (!raw.empty() && IsBlank(raw.back())) raw.remove_suffix(1);
  return raw == "true" || raw == "1";
}

std::optional<std::string> KeyFileLocaleString(const KeyFileGroup& group, std::string_view key,
                                               const std::vector<std::string>& languages) {
  std::string translated;
  for (const std::string& language : languages) {
    translated.assign(key).append("[").append(language).append("]");
    if (const std::string_view* raw = group.Find(translated)) {
      // A translation that does not decode is passed over for the next language. With "de_DE" and
      // "de", the order is Name[de_DE], Name[de], Name.
      if (auto text = KeyFileString(*raw)) return text;
    }
  }
  const std::string_view* raw = group.Find(key);
  return raw != nullptr ? KeyFileString(*raw) : std::nullopt;
}

}  // namespace shellns
