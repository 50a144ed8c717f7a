#include "virtual/sources/trash_source.h"

#include <dirent.h>
#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "com/source_file.h"
#include "desktop/xdg_dirs.h"
#include "fs/dir_stream.h"

namespace shellns {
namespace {

constexpr char kInfoSuffix[] = ".trashinfo";
constexpr std::size_t kInfoSuffixLength = sizeof(kInfoSuffix) - 1;
constexpr char kInfoGroup[] = "Trash Info";

// Dates are local time without a zone, as the Trash writes them.
std::int64_t ParseDeletionDate(const char* text, GTimeZone* local) {
  if (text == nullptr) return 0;
  GDateTime* when = g_date_time_new_from_iso8601(text, local);
  if (when == nullptr) return 0;
  std::int64_t seconds = g_date_time_to_unix(when);
  g_date_time_unref(when);
  return seconds;
}

// The original location: URI-escaped and, in the home Trash, absolute.
bool ReadInfo(const std::string& info_path, GTimeZone* local, TrashEntry* entry) {
  g_autoptr(GKeyFile) info = g_key_file_new();
  const std::optional<std::string> text = ReadSourceFile(info_path);
  if (!text ||
      !g_key_file_load_from_data(info, text->data(), text->size(), G_KEY_FILE_NONE, nullptr)) {
    return false;
  }
  g_autofree char* escaped = g_key_file_get_value(info, kInfoGroup, "Path", nullptr);
  if (escaped == nullptr || escaped[0] == '\0') return false;
  g_autofree char* path = g_uri_unescape_string(escaped, nullptr);
  if (path == nullptr || path[0] != '/') return false;
  entry->original_path = path;
  g_autofree char* date = g_key_file_get_value(info, kInfoGroup, "DeletionDate", nullptr);
  entry->deletion_time = ParseDeletionDate(date, local);
  return true;
}

}  // namespace

std::string HomeTrashDir() { return XdgDataHome() + "/Trash"; }

std::vector<TrashEntry> ReadTrash(const std::string& trash_dir) {
  std::vector<TrashEntry> entries;
  const std::string info_dir = trash_dir + "/info";
  DirPtr dir(opendir(info_dir.c_str()));
  if (!dir) return entries;
  // Looked up once: finding the local zone reads the zone database.
  const std::unique_ptr<GTimeZone, decltype(&g_time_zone_unref)> local(g_time_zone_new_local(),
                                                                      g_time_zone_unref);
  while (const dirent* d = readdir(dir.get())) {
    const std::string info_name = d->d_name;
    if (info_name.size() <= kInfoSuffixLength ||
        info_name.compare(info_name.size() - kInfoSuffixLength, kInfoSuffixLength, kInfoSuffix) !=
            0) {
      continue;
    }
    TrashEntry entry{};
    entry.file_name = info_name.substr(0, info_name.size() - kInfoSuffixLength);
    // "..trashinfo" would list files/. and "...trashinfo" files/..: the
    // Trash itself and its parent.
    if (entry.file_name == "." || entry.file_name == "..") continue;
    struct stat st;
    if (lstat((trash_dir + "/files/" + entry.file_name).c_str(), &st) != 0) continue;
    if (!ReadInfo(info_dir + "/" + info_name, local.get(), &entry)) continue;
    entry.is_folder = S_ISDIR(st.st_mode);
    entry.size = entry.is_folder ? 0 : static_cast<std::uint64_t>(st.st_size);
    entries.push_back(std::move(entry));
  }
  // readdir's order is the file system's; give callers a stable one.
  std::sort(entries.begin(), entries.end(),
            [](const TrashEntry& a, const TrashEntry& b) { return a.file_name < b.file_name; });
  return entries;
}

}  // namespace shellns
