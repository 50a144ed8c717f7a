// A reader of key files (desktop entries, Trash info files) that takes one
// group out of a text, for listings that read thousands of them. It accepts
// and rejects texts as GLib's key-file loader does and decodes values as its
// getters do: a text with any line that is not a group, a key or a comment,
// a bad group or key name, a key before the first group, or an Encoding other
// than UTF-8 is no key file at all. A text holding a NUL byte is refused too.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shellns {

// The raw values of one group, every section of that name together; views
// into the text read. Of keys given twice, the later value counts.
class KeyFileGroup {
 public:
  // The value as written after "key=", leading blanks taken off; nullptr
  // when the group has no such key.
  const std::string_view* Find(std::string_view key) const;

 private:
  friend std::optional<KeyFileGroup> ReadKeyFileGroup(std::string_view, std::string_view);
  std::vector<std::pair<std::string_view, std::string_view>> pairs_;
};

// nullopt when the text is no key file or has no group of that name.
std::optional<KeyFileGroup> ReadKeyFileGroup(std::string_view text, std::string_view group);

// A value as text: escapes \s \n \t \r \\ undone, any other kept as it
// stands, a "\" at the end dropped; nullopt for bytes that are not UTF-8.
std::optional<std::string> KeyFileString(std::string_view raw);
// A list separated by ";" ("\;" stands for one in an item); an empty last
// item is dropped. nullopt for bytes that are not UTF-8, any escape but
// those of KeyFileString and "\;", or a "\" at the end.
std::optional<std::vector<std::string>> KeyFileList(std::string_view raw);
// True for "true" or "1", blanks after them allowed; anything else is false.
bool KeyFileTrue(std::string_view raw);

// The first of key[language] for each language in turn that reads as text,
// else key itself; nullopt when none does.
std::optional<std::string> KeyFileLocaleString(const KeyFileGroup& group, std::string_view key,
                                               const std::vector<std::string>& languages);

}  // namespace shellns
