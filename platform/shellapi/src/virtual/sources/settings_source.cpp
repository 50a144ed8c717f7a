#include "virtual/sources/settings_source.h"

#include <dirent.h>
#include <glib.h>
#include <sys/stat.h>

#include <map>
#include <set>
#include <utility>

#include "com/source_file.h"
#include "desktop/xdg_dirs.h"
#include "fs/dir_stream.h"
#include "virtual/sources/xdg_system_dirs.h"

namespace shellns {
namespace {

constexpr char kEntryGroup[] = "Desktop Entry";
constexpr char kSettingsCategory[] = "Settings";
constexpr char kDesktopSuffix[] = ".desktop";
constexpr std::size_t kDesktopSuffixLength = sizeof(kDesktopSuffix) - 1;
// Sub-folders deeper than this are not entered.
constexpr int kMaxDepth = 8;

bool EndsWithDesktop(const std::string& name) {
  return name.size() > kDesktopSuffixLength &&
         name.compare(name.size() - kDesktopSuffixLength, kDesktopSuffixLength, kDesktopSuffix) ==
             0;
}

// Folders already walked, by device and inode: a link back up ("loop -> .")
// or a second link to one folder is entered once.
using Walked = std::set<std::pair<dev_t, ino_t>>;

// Ids of sub-folder entries join the folder names with '-'.
void CollectFiles(const std::string& dir, const std::string& id_prefix, int depth, Walked* walked,
                  std::map<std::string, std::string>* files) {
  DirPtr handle(opendir(dir.c_str()));
  if (!handle) return;
  struct stat self;
  if (fstat(dirfd(handle.get()), &self) != 0 || !walked->emplace(self.st_dev, self.st_ino).second) {
    return;
  }
  while (const dirent* d = readdir(handle.get())) {
    const std::string name = d->d_name;
    if (IsSelfOrParent(d->d_name)) continue;
    const std::string path = dir + "/" + name;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (depth < kMaxDepth) CollectFiles(path, id_prefix + name + "-", depth + 1, walked, files);
    } else if (S_ISREG(st.st_mode) && EndsWithDesktop(name)) {
      files->emplace(id_prefix + name, path);  // an earlier one keeps its place
    }
  }
}

bool Flag(GKeyFile* entry, const char* key) {
  return g_key_file_get_boolean(entry, kEntryGroup, key, nullptr) != FALSE;
}

bool HasSettingsCategory(GKeyFile* entry) {
  gsize count = 0;
  g_auto(GStrv) categories =
      g_key_file_get_string_list(entry, kEntryGroup, "Categories", &count, nullptr);
  for (gsize i = 0; i < count; ++i) {
    if (g_strcmp0(categories[i], kSettingsCategory) == 0) return true;
  }
  return false;
}

// False for an entry that is not to be shown or cannot be read.
bool ReadEntry(const std::string& id, const std::string& file, SettingsEntry* out) {
  g_autoptr(GKeyFile) entry = g_key_file_new();
  const std::optional<std::string> text = ReadSourceFile(file);
  if (!text ||
      !g_key_file_load_from_data(entry, text->data(), text->size(), G_KEY_FILE_NONE, nullptr)) {
    return false;
  }
  if (!g_key_file_has_group(entry, kEntryGroup)) return false;
  if (Flag(entry, "Hidden") || Flag(entry, "NoDisplay") || !HasSettingsCategory(entry)) {
    return false;
  }
  g_autofree char* name =
      g_key_file_get_locale_string(entry, kEntryGroup, "Name", nullptr, nullptr);
  if (name == nullptr || name[0] == '\0') return false;
  g_autofree char* icon =
      g_key_file_get_locale_string(entry, kEntryGroup, "Icon", nullptr, nullptr);
  *out = {id, name, icon != nullptr ? icon : "", file};
  return true;
}

}  // namespace

std::vector<std::string> ApplicationDirs() {
  std::vector<std::string> dirs = {XdgDataHome() + "/applications"};
  for (const std::string& data_dir : XdgDataDirs()) dirs.push_back(data_dir + "/applications");
  return dirs;
}

std::vector<SettingsEntry> ReadSettingsEntries(const std::vector<std::string>& application_dirs) {
  std::map<std::string, std::string> files;  // id -> the file that wins
  Walked walked;
  for (const std::string& dir : application_dirs) CollectFiles(dir, "", 0, &walked, &files);
  std::vector<SettingsEntry> entries;
  for (const auto& [id, file] : files) {
    SettingsEntry entry;
    if (ReadEntry(id, file, &entry)) entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace shellns
