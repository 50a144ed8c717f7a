/*
 * Holds the key file reader to GLib's behaviour by running the same text through both. Text reads
 * one group with ReadKeyFileGroup and picks the translation with KeyFileLocaleString, while
 * GLibText does the same through GKeyFile; both turn failures into the same marker strings, so the
 * results compare as plain text. The fixture fixes LANGUAGE, which both sides depend on, and puts
 * it back afterwards. List splitting is compared with GLib too, while truth values are checked
 * against fixed examples alone.
 */
#include "com/key_file.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using shellns::KeyFileGroup;
using shellns::ReadKeyFileGroup;

// The user's languages are de_AT, then de, then C, for GLib too.
class KeyFile : public ::testing::Test {
 protected:
  // The value is copied because g_setenv may invalidate the pointer g_getenv returned. An unset
  // variable is saved as the empty string, which the destructor takes as the sign to unset it
  // again.
  KeyFile() : saved_(g_getenv("LANGUAGE") ? g_getenv("LANGUAGE") : "") {
    g_setenv("LANGUAGE", "de_AT", TRUE);
    for (const char* const* l = g_get_language_names(); *l != nullptr; ++l) {
      languages_.push_back(*l);
    }
  }
  ~KeyFile() override {
    if (saved_.empty()) {
      g_unsetenv("LANGUAGE");
    } else {
      g_setenv("LANGUAGE", saved_.c_str(), TRUE);
    }
  }

  // The text of key in [G], as the locale getter finds it; "(none)" when
  // there is no such key or it is not text.
  std::string Text(const std::string& file, const char* key = "K") const {
    // A file that is refused and a file without [G] both give no group here, so they share one
    // marker.
    const std::optional<KeyFileGroup> group = ReadKeyFileGroup(file, "G");
    if (!group) return "(no group)";
    return shellns::KeyFileLocaleString(*group, key, languages_).value_or("(none)");
  }

  std::vector<std::string> languages_;

 private:
  const std::string saved_;
};

// What GLib's own loader and getter make of the same text.
std::string GLibText(const std::string& file, const char* key = "K") {
  GKeyFile* keys = g_key_file_new();
  std::string text = "(no group)";
  // The text starts as the no-group marker and changes only if the load succeeds and [G] exists,
  // which mirrors the early return in Text.
  if (g_key_file_load_from_data(keys, file.data(), file.size(), G_KEY_FILE_NONE, nullptr) &&
      g_key_file_has_group(keys, "G")) {
    // A null locale makes GLib use its current language list, the one the fixture set through
    // LANGUAGE.
    char* value = g_key_file_get_locale_string(keys, "G", key, nullptr, nullptr);
    text = value != nullptr ? value : "(none)";
    g_free(value);
  }
  g_key_file_free(keys);
  return text;
}

TEST_F(KeyFile, ReadsOneGroupAsGLibDoes) {
  // The expected texts below rest on this order, so the test stops here if the list differs.
  ASSERT_EQ(languages_, (std::vector<std::string>{"de_AT", "de", "C"}));
  // Translations are tried in language order, not file order: with K, K[de] and K[de_AT] present,
  // de_AT comes first in the list and "at" wins although it stands last. The plain key is used
  // only when no listed language has a usable value, so K[C] beats it and K[fr] does not.
  const struct {
    const char* why;
    std::string file, text;
  } cases[] = {
      {"plain", "[G]\nK=v\n", "v"},
      {"comments and blank lines", "# c\n\n  # indented\n[G]\n\n#K=no\nK=v\n", "v"},
      {"blanks around the key and before the value", "[G]\n  K \t=  v \n", "v "},
      {"blanks after the group name", "[G] \t\nK=v\n", "v"},
      {"CRLF", "[G]\r\nK=v\r\n", "v"},
      {"no newline at the end", "[G]\nK=v", "v"},
      {"a CR at the very end stays", "[G]\nK=v\r", "v\r"},
      {"escapes", "[G]\nK=a\\sb\\tc\\nd\\re\\\\f\n", "a b\tc\nd\re\\f"},
      {"a bad escape stays as written", "[G]\nK=a\\;b\\x\n", "a\\;b\\x"},
      {"a backslash at the end is dropped", "[G]\nK=ab\\\n", "ab"},
      {"the later of two keys", "[G]\nK=first\nK=second\n", "second"},
      {"a group given twice is one", "[G]\nK=first\n[H]\nK=other\n[G]\nK=again\n", "again"},
      {"only the group asked for", "[H]\nK=other\n[G]\nJ=x\n", "(none)"},
      {"the key in a later group", "[G]\nJ=x\n[Desktop Action a]\nK=other\n", "(none)"},
      {"the most wanted language", "[G]\nK=v\nK[de]=de\nK[de_AT]=at\n", "at"},
      {"the next language", "[G]\nK=v\nK[fr]=fr\nK[de]=de\n", "de"},
      {"no language: the plain key", "[G]\nK=v\nK[fr]=fr\n", "v"},
      {"a translation that is not text is skipped", "[G]\nK=v\nK[de]=\xFF\n", "v"},
      {"the C locale counts as a language", "[G]\nK=v\nK[C]=c\n", "c"},
      {"locales match exactly", "[G]\nK=v\nK[DE]=upper\n", "v"},
      {"no value", "[G]\nK=\n", ""},
      {"a value not UTF-8", "[G]\nK=\xC3\x28\n", "(none)"},
      {"Encoding UTF-8 in any case", "[G]\nEncoding=utf-8\nK=v\n", "v"},
      {"UTF-8 group names", "[\xC3\xA9]\n[G]\nK=v\n", "v"},
      // Whatever GLib refuses to load, the reader refuses too.
      {"a key before any group", "K=v\n[G]\nK=v\n", "(no group)"},
      {"a line that is nothing", "[G]\nK=v\njunk\n", "(no group)"},
      {"a line starting with =", "[G]\n=v\n", "(no group)"},
      {"an unclosed group", "[G\nK=v\n", "(no group)"},
      {"text after the group", "[G]x\nK=v\n", "(no group)"},
      {"an empty group name", "[]\n[G]\nK=v\n", "(no group)"},
      {"a control character in a group name", "[G\x01]\n[G]\nK=v\n", "(no group)"},
      {"a bracket in a group name", "[G[]\n[G]\nK=v\n", "(no group)"},
      {"a space before the locale", "[G]\nK [de]=v\n", "(no group)"},
      {"a bad locale", "[G]\nK[d e]=v\n", "(no group)"},
      {"text after the locale", "[G]\nK[de]x=v\n", "(no group)"},
      {"a bracket in a key", "[G]\nK]=v\n", "(no group)"},
      {"another encoding in the first group", "[G]\nEncoding=latin1\nK=v\n", "(no group)"},
      {"a bad line in another group", "[H]\njunk\n[G]\nK=v\n", "(no group)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(c.file), c.text) << c.why;
    // Keeps the table honest: if an expected text is wrong, the reader may match it and still
    // differ from GLib.
    EXPECT_EQ(Text(c.file), GLibText(c.file)) << c.why;
  }
}

TEST_F(KeyFile, ATextHoldingNulIsNoKeyFile) {
  // The length is given because a string built from the bare literal would stop at the inner NUL,
  // leaving a text with nothing wrong in it.
  EXPECT_FALSE(ReadKeyFileGroup(std::string("[G]\nK=a\0b\n", 11), "G"));
  // A NUL inside a comment line is enough to refuse the text.
  EXPECT_FALSE(ReadKeyFileGroup(std::string("[G]\n#\0\nK=v\n", 11), "G"));
}

// A semicolon ends an item rather than starting one: "a;b;" has two items, ";" has one empty item
// and "a;;b" keeps the empty one in the middle.
TEST_F(KeyFile, ListsSplitAtUnescapedSemicolons) {
  using Items = std::vector<std::string>;
  const struct {
    const char* raw;
    // No value means the whole list is refused, even if other items are good, as in "a;\x;b"; an
    // empty text is a valid list without items.
    std::optional<Items> items;
  } cases[] = {
      {"", Items{}},
      {"a", Items{"a"}},
      {"a;b;", Items{"a", "b"}},
      {"a;;b", Items{"a", "", "b"}},
      {";", Items{""}},
      {"a\\;b;c", Items{"a;b", "c"}},
      {"a\\sb;\\\\", Items{"a b", "\\"}},
      {"a;\\x;b", std::nullopt},
      {"a;b\\", std::nullopt},
      {"\xFF;a", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shellns::KeyFileList(c.raw), c.items) << c.raw;
    // GLib's list getter agrees.
    const std::string file = std::string("[G]\nK=") + c.raw + "\n";
    GKeyFile* keys = g_key_file_new();
    ASSERT_TRUE(g_key_file_load_from_data(keys, file.data(), file.size(), G_KEY_FILE_NONE, nullptr));
    gsize count = 0;
    gchar** list = g_key_file_get_string_list(keys, "G", "K", &count, nullptr);
    // Null from GLib is its refusal, to be matched by an absent value; the items are compared only
    // when both sides have a list.
    EXPECT_EQ(list != nullptr, c.items.has_value()) << c.raw;
    if (list != nullptr && c.items) {
      EXPECT_EQ(Items(list, list + count), *c.items) << c.raw;
    }
    // Accepts null, so the refused cases need no branch.
    g_strfreev(list);
    g_key_file_free(keys);
  }
}

TEST_F(KeyFile, TruthIsTrueOrOneWithBlanksAfter) {
  for (const char* raw : {"true", "1", "true  ", "1\t", "true\r"}) {
    EXPECT_TRUE(shellns::KeyFileTrue(raw)) << raw;
  }
  // The word must match in full and in lower case, and only blanks may follow it: "1 1" fails for
  // what comes after the blank.
  for (const char* raw : {"", "false", "0", "True", "yes", "truex", "tru", "1 1", "t rue"}) {
    EXPECT_FALSE(shellns::KeyFileTrue(raw)) << raw;
  }
}

}  // namespace
