#include "virtual/sources/settings_source.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "com/key_file.h"
#include "com/source_file.h"
#include "com/unique_fd.h"
#include "desktop/xdg_dirs.h"
#include "fs/dir_stream.h"
#include "fs/work_ahead.h"
#include "virtual/sources/stamped_reads.h"
#include "virtual/sources/xdg_system_dirs.h"

namespace shellns {
namespace {

constexpr char kEntryGroup[] = "Desktop Entry";
constexpr char kSettingsCategory[] = "Settings";
constexpr char kDesktopSuffix[] = ".desktop";
constexpr std::size_t kDesktopSuffixLength = sizeof(kDesktopSuffix) - 1;
// Sub-folders deeper than this are not entered.
constexpr int kMaxDepth = 8;
// Entries of one folder from which reading them on threads pays.
constexpr std::size_t kThreadsFrom = 256;

bool EndsWithDesktop(std::string_view name) {
  return name.size() > kDesktopSuffixLength && name.ends_with(kDesktopSuffix);
}

// What a shown entry says; null for one not to be shown.
struct Panel {
  std::string name, icon;
};

bool HasSettingsCategory(const KeyFileGroup& entry) {
  const std::string_view* raw = entry.Find("Categories");
  const auto categories = raw != nullptr ? KeyFileList(*raw) : std::nullopt;
  return categories &&
         std::find(categories->begin(), categories->end(), kSettingsCategory) != categories->end();
}

bool Flag(const KeyFileGroup& entry, std::string_view key) {
  const std::string_view* raw = entry.Find(key);
  return raw != nullptr && KeyFileTrue(*raw);
}

std::shared_ptr<const Panel> ParseEntry(std::string_view text,
                                        const std::vector<std::string>& languages) {
  const std::optional<KeyFileGroup> entry = ReadKeyFileGroup(text, kEntryGroup);
  if (!entry || Flag(*entry, "Hidden") || Flag(*entry, "NoDisplay") ||
      !HasSettingsCategory(*entry)) {
    return nullptr;
  }
  std::optional<std::string> name = KeyFileLocaleString(*entry, "Name", languages);
  if (!name || name->empty()) return nullptr;
  return std::make_shared<const Panel>(
      Panel{std::move(*name), KeyFileLocaleString(*entry, "Icon", languages).value_or("")});
}

// The user's languages, most wanted first, as GLib's locale lookups take them.
std::vector<std::string> Languages() {
  std::vector<std::string> languages;
  for (const char* const* l = g_get_language_names(); *l != nullptr; ++l) languages.push_back(*l);
  return languages;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) joined.append(part).append("\n");
  return joined;
}

StampedStore<Panel>& LastReads() {
  static StampedStore<Panel> store;
  return store;
}

// One walk over the application folders. Folders already walked are known
// by device and inode: a link back up ("loop -> .") or a second link to
// one folder is entered once.
class Walk {
 public:
  explicit Walk(const std::vector<std::string>& dirs)
      : languages_(Languages()), last_(LastReads().Take("", Joined(languages_))) {
    for (const std::string& dir : dirs) {
      CollectFiles(UniqueFd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), dir, "", 0);
    }
    last_.Update(paths_, states_, fresh_);
    LastReads().Put("", std::move(last_));
    for (std::size_t k = 0; k < entries_.size(); ++k) {
      entries_[k].file = std::move(paths_[entry_paths_[k]]);
    }
    std::sort(entries_.begin(), entries_.end(),
              [](const SettingsEntry& a, const SettingsEntry& b) { return a.id < b.id; });
  }

  std::vector<SettingsEntry> Entries() && { return std::move(entries_); }

 private:
  // An entry file met first under its id; the file's name ends the id,
  // after the sub-folder prefix.
  struct Found {
    std::string id;
    std::size_t name_at;
    const char* Name() const { return id.c_str() + name_at; }
  };

  // Ids of sub-folder entries join the folder names with '-'.
  void CollectFiles(UniqueFd fd, const std::string& dir, const std::string& id_prefix, int depth) {
    struct stat self;
    if (!fd || fstat(fd.get(), &self) != 0 || !walked_.emplace(self.st_dev, self.st_ino).second) {
      return;
    }
    const int dir_fd = fd.get();
    DirReader reader(std::move(fd));
    std::vector<Found> found;
    while (const dirent64* d = reader.Next()) {
      if (IsSelfOrParent(d->d_name)) continue;
      unsigned char kind = d->d_type;
      if (kind == DT_LNK || kind == DT_UNKNOWN) {
        struct stat st;  // links are followed, to files and to folders
        if (fstatat(dir_fd, d->d_name, &st, 0) != 0) continue;
        kind = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
      }
      if (kind == DT_DIR) {
        if (depth < kMaxDepth) {
          CollectFiles(UniqueFd(openat(dir_fd, d->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
                       dir + "/" + d->d_name, id_prefix + d->d_name + "-", depth + 1);
        }
      } else if (kind == DT_REG && EndsWithDesktop(d->d_name)) {
        std::string id = id_prefix + d->d_name;
        if (ids_.insert(id).second) found.push_back({std::move(id), id_prefix.size()});
      }
    }
    ReadFound(dir_fd, dir, found);
  }

  // Reads the entry files found in one folder, those unchanged since the
  // last walk from what it made of them.
  void ReadFound(int dir_fd, const std::string& dir, std::vector<Found>& found) {
    const std::size_t base = paths_.size();
    paths_.resize(base + found.size());
    states_.resize(paths_.size(), ReadState::kUnread);
    fresh_.resize(paths_.size());
    std::vector<std::shared_ptr<const Panel>> panels(found.size());
    const unsigned threads = found.size() >= kThreadsFrom ? StatThreads() : 1;
    WorkAhead reads(found.size(), threads - 1, [&](std::size_t i) {
      const std::size_t at = base + i;
      const std::string_view name = found[i].Name();
      paths_[at].reserve(dir.size() + 1 + name.size());
      paths_[at].append(dir).append("/").append(name);
      struct stat st;
      if (fstatat(dir_fd, found[i].Name(), &st, 0) != 0 || !S_ISREG(st.st_mode)) return;
      if (const auto* last = last_.Unchanged(paths_[at], FileStamp::Of(st))) {
        states_[at] = ReadState::kUnchanged;
        panels[i] = last->parsed;
        return;
      }
      const std::optional<std::string> text =
          ReadSourceFileAt(dir_fd, dir, found[i].Name(), true, &st);
      if (!text) return;
      states_[at] = ReadState::kRead;
      fresh_[at] = {FileStamp::Of(st), ParseEntry(*text, languages_)};
      panels[i] = fresh_[at].parsed;
    });
    if (!found.empty()) reads.WaitFor(found.size() - 1);  // this thread's share first
    for (std::size_t i = 0; i < found.size(); ++i) {
      reads.WaitFor(i);
      if (panels[i] == nullptr) continue;
      entries_.push_back({std::move(found[i].id), panels[i]->name, panels[i]->icon, {}});
      entry_paths_.push_back(base + i);  // the path is moved in once the reads are stored
    }
  }

  const std::vector<std::string> languages_;
  StampedReads<Panel> last_;
  std::set<std::pair<dev_t, ino_t>> walked_;
  std::unordered_set<std::string> ids_;  // an earlier one keeps its place
  // Each entry file read, by path, and what became of it.
  std::vector<std::string> paths_;
  std::vector<ReadState> states_;
  std::vector<StampedRead<Panel>> fresh_;
  std::vector<SettingsEntry> entries_;
  std::vector<std::size_t> entry_paths_;  // each entry's place in paths_
};

}  // namespace

std::vector<std::string> ApplicationDirs() {
  std::vector<std::string> dirs = {XdgDataHome() + "/applications"};
  for (const std::string& data_dir : XdgDataDirs()) dirs.push_back(data_dir + "/applications");
  return dirs;
}

std::vector<SettingsEntry> ReadSettingsEntries(const std::vector<std::string>& application_dirs) {
  return Walk(application_dirs).Entries();
}

}  // namespace shellns
