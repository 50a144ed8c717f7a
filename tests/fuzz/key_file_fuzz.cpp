// The key-file reader against GLib's key-file loader on arbitrary text: both
// accept the same texts and give the same values for the keys the listings
// read. Texts holding a NUL byte, which the reader refuses, are skipped.
// Seeds in tests/fuzz/corpus/key_file.
#include <glib.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/key_file.h"

namespace {

// Aborts rather than asserts, so a mismatch stops the fuzzer in builds with NDEBUG as well.
void Check(bool ok) {
  if (!ok) std::abort();
}

constexpr const char* kGroups[] = {"Desktop Entry", "Trash Info", "G"};
constexpr const char* kKeys[] = {"Name", "Icon", "Hidden", "Categories", "Path", "DeletionDate",
                                 "Encoding", "K"};

// Takes over a string GLib allocated and frees it; null, GLib's sign of a missing or unreadable
// value, becomes nullopt and can be compared like any other result.
std::optional<std::string> Owned(char* text) {
  if (text == nullptr) return std::nullopt;
  std::string copy = text;
  g_free(text);
  return copy;
}

void Compare(GKeyFile* theirs, const shellns::KeyFileGroup& ours, const char* group,
             const char* key, const std::vector<std::string>& languages) {
  const std::string_view* raw = ours.Find(key);
  const auto value = Owned(g_key_file_get_value(theirs, group, key, nullptr));
  Check(value.has_value() == (raw != nullptr));
  if (raw == nullptr) return;
  Check(*value == *raw);
  Check(Owned(g_key_file_get_string(theirs, group, key, nullptr)) == shellns::KeyFileString(*raw));
  GError* error = nullptr;
  // GLib returns FALSE both for a false value and for one it cannot parse. The error is dropped,
  // so KeyFileTrue must say false to both.
  const bool truth = g_key_file_get_boolean(theirs, group, key, &error) != FALSE;
  g_clear_error(&error);
  Check(truth == shellns::KeyFileTrue(*raw));
  gsize count = 0;
  gchar** list = g_key_file_get_string_list(theirs, group, key, &count, nullptr);
  const auto items = shellns::KeyFileList(*raw);
  Check((list != nullptr) == items.has_value());
  if (list != nullptr) {
    Check(count == items->size());
    // The counts were found equal first, so the index fits both lists.
    for (gsize i = 0; i < count; ++i) Check((*items)[i] == list[i]);
  }
  // Accepts null, so a refused list needs no branch.
  g_strfreev(list);
  // With a null locale GLib goes by g_get_language_names, the same list that was copied into
  // languages.
  Check(Owned(g_key_file_get_locale_string(theirs, group, key, nullptr, nullptr)) ==
        shellns::KeyFileLocaleString(ours, key, languages));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.find('\0') != std::string_view::npos) return 0;
  // A static initialiser runs once, before the first question about languages. "de_AT:fr" gives
  // de_AT, de, fr and C, whatever the machine's own setting.
  static const bool once = (g_setenv("LANGUAGE", "de_AT:fr", TRUE), true);
  (void)once;
  std::vector<std::string> languages;
  for (const char* const* l = g_get_language_names(); *l != nullptr; ++l) languages.push_back(*l);
  GKeyFile* theirs = g_key_file_new();
  const bool loaded =
      g_key_file_load_from_data(theirs, text.data(), text.size(), G_KEY_FILE_NONE, nullptr);
  for (const char* group : kGroups) {
    const auto ours = shellns::ReadKeyFileGroup(text, group);
    // A failed load counts as having no group, even if GLib had stored some before the error. The
    // reader must likewise refuse the text when the bad line lies outside the group asked for.
    Check(ours.has_value() == (loaded && g_key_file_has_group(theirs, group)));
    if (!ours) continue;
    for (const char* key : kKeys) Compare(theirs, *ours, group, key, languages);
  }
  g_key_file_free(theirs);
  return 0;
}
