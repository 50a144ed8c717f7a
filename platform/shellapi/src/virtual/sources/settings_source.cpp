#include "virtual/sources/settings_source.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <set>
#include <string_view>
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
// one folder is entered once. Every entry file met is read, each folder's
// on a few threads; of the files with one id, the first met wins, even when
// it shows nothing. Ids are kept in one buffer and sorted as views: no
// string per file met, no set of ids.
class Walk {
 public:
  explicit Walk(const std::vector<std::string>& dirs)
      : languages_(Languages()), last_(LastReads().Take("", Joined(languages_))) {
    for (const std::string& dir : dirs) {
      CollectFiles(UniqueFd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), dir, "", 0);
    }
  }

  // What each file says is held by last_ until it is put back, so the
  // entries are taken from it first.
  std::vector<SettingsEntry> Entries() && {
    last_.Update(paths_, states_, fresh_, places_);
    // Files are numbered in the order they were met: by id, then by that.
    std::vector<std::uint32_t> order(found_.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
      const int c = IdOf(a).compare(IdOf(b));
      return c != 0 ? c < 0 : a < b;
    });
    std::vector<SettingsEntry> entries;
    entries.reserve(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
      // The panels lie where their files were read, in no order: the next
      // few are fetched while this one is copied.
      if (k + kAhead < order.size()) __builtin_prefetch(panels_[order[k + kAhead]]);
      const std::uint32_t i = order[k];
      if (k > 0 && IdOf(order[k - 1]) == IdOf(i)) continue;  // met after the first
      if (panels_[i] == nullptr) continue;
      entries.push_back(
          {std::string(IdOf(i)), panels_[i]->name, panels_[i]->icon, std::move(paths_[i])});
    }
    LastReads().Put("", std::move(last_));
    return entries;
  }

 private:
  static constexpr std::size_t kAhead = 8;

  // An entry file met: its id in ids_, which its file name ends (after the
  // sub-folder prefix) and a NUL follows.
  struct Found {
    std::size_t at, name_at, size;
  };
  std::string_view IdOf(std::uint32_t i) const {
    return std::string_view(ids_).substr(found_[i].at, found_[i].size);
  }
  const char* NameOf(std::uint32_t i) const {
    return ids_.data() + found_[i].at + found_[i].name_at;
  }
  std::uint32_t Add(const std::string& id_prefix, std::string_view name) {
    found_.push_back({ids_.size(), id_prefix.size(), id_prefix.size() + name.size()});
    ids_.append(id_prefix).append(name).push_back('\0');
    paths_.emplace_back();
    states_.push_back(ReadState::kUnread);
    fresh_.emplace_back();
    places_.push_back(0);
    panels_.push_back(nullptr);
    return static_cast<std::uint32_t>(found_.size() - 1);
  }

  // Ids of sub-folder entries join the folder names with '-'.
  void CollectFiles(UniqueFd fd, const std::string& dir, const std::string& id_prefix, int depth) {
    struct stat self;
    if (!fd || fstat(fd.get(), &self) != 0 || !walked_.emplace(self.st_dev, self.st_ino).second) {
      return;
    }
    const int dir_fd = fd.get();
    DirReader reader(std::move(fd));
    std::vector<std::uint32_t> here;  // the files met in this folder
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
        here.push_back(Add(id_prefix, d->d_name));
      }
    }
    ReadFound(dir_fd, dir, here);
  }

  // Reads the entry files met in one folder, those unchanged since the
  // last walk from what it made of them.
  void ReadFound(int dir_fd, const std::string& dir, const std::vector<std::uint32_t>& here) {
    const unsigned threads = here.size() >= kThreadsFrom ? StatThreads() : 1;
    WorkAhead reads(here.size(), threads - 1, [&](std::size_t k) {
      const std::uint32_t i = here[k];
      const char* name = NameOf(i);
      const std::string_view name_view(name);
      std::string& path = paths_[i];
      path.reserve(dir.size() + 1 + name_view.size());
      path.append(dir).append("/").append(name_view);
      struct stat st;
      if (fstatat(dir_fd, name, &st, 0) != 0 || !S_ISREG(st.st_mode)) return;
      // Unchanged folders are walked in the same order: i is its last place.
      if (const std::size_t place = last_.Unchanged(path, FileStamp::Of(st), i);
          place != StampedReads<Panel>::kNone) {
        states_[i] = ReadState::kUnchanged;
        places_[i] = place;
        panels_[i] = last_.records[place].read.parsed.get();
        return;
      }
      const std::optional<std::string> text = ReadSourceFileAt(dir_fd, dir, name, true, &st);
      if (!text) return;
      states_[i] = ReadState::kRead;
      fresh_[i] = {FileStamp::Of(st), ParseEntry(*text, languages_)};
      panels_[i] = fresh_[i].parsed.get();
    });
    if (!here.empty()) reads.WaitFor(here.size() - 1);  // this thread's share first
    for (std::size_t k = 0; k < here.size(); ++k) reads.WaitFor(k);
  }

  const std::vector<std::string> languages_;
  StampedReads<Panel> last_;
  std::set<std::pair<dev_t, ino_t>> walked_;
  std::string ids_;
  // By the number of the file met: where its id is, its path, what became
  // of it and what it says.
  std::vector<Found> found_;
  std::vector<std::string> paths_;
  std::vector<ReadState> states_;
  std::vector<StampedRead<Panel>> fresh_;
  std::vector<std::size_t> places_;   // of the unchanged ones in last_
  std::vector<const Panel*> panels_;  // null for a file that shows nothing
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
